Premi F10 per il passo successivo e F9 per tornare indietro.
