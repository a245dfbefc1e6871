Mit F10 gehen Sie zum nächsten Schritt, mit F9 zurück.
