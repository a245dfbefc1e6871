Ziehen Sie einen Übergang mit der Maus direkt auf ein Bild im Zielfenster.
