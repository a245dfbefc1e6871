In step 3 you decide whether the slideshow repeats endlessly.
