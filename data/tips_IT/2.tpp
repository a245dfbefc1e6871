Trascina una transizione direttamente su un'immagine della finestra di destinazione.
