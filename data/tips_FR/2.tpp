Faites glisser une transition directement sur une image de la fenêtre cible.
