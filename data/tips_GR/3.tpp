Im dritten Schritt legen Sie fest, ob die Diashow endlos wiederholt wird.
