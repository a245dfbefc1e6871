Appuyez sur F10 pour l'étape suivante et sur F9 pour revenir en arrière.
