Nel passo 3 decidi se la presentazione si ripete all'infinito.
