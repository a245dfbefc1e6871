En el paso 3 decide si la presentación se repite sin fin.
