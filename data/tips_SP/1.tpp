Pulse F10 para el paso siguiente y F9 para volver atrás.
