Arrastre una transición directamente sobre una imagen de la ventana de destino.
