Press F10 for the next step and F9 to go back.
