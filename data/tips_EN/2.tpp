Drag a transition with the mouse straight onto a picture in the target window.
