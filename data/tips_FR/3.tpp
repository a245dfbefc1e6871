À l'étape 3, vous choisissez si le diaporama se répète sans fin.
