#pragma once

#include <span>

// The registry of transition styles. The 176 styles are members of a few
// parameterised families; each entry names its family, the member ("kind")
// and the direction or variant it runs in. The number is the style the
// project files resolve to; the id is a stable text key for logs and tools.
namespace transitions {

constexpr int kHardCutStyle = 0;
constexpr int kStyleCount = 176;

enum class Family {
    Move,   // pictures placed, stretched or moved as whole rectangles
    Mask,   // a precomputed order in which the pixels turn to the new picture
    Blend,  // per-pixel mixes: fade, channel mix, pixelate
    Rotate, // shapes and pictures turned about a point
};

// Where a movement starts or which way it runs.
enum class Dir {
    None,
    Left, Right, Top, Bottom,
    TopLeft, TopRight, BottomLeft, BottomRight,
    Horizontal, Vertical,
    Clockwise, Anticlockwise,
    Out, In,
};

enum class MoveKind {
    ExpandFrom, SlideIn, Wipe, ExpandIn, ExpandInToMiddle, ExpandOutFromMiddle,
    RevealOutFromMiddle, RevealInFromSides, ExpandInFromSides, SlideInFromSides,
    Unroll, BuildUp, ExpandCorner, SlideCorner, RevealCorner, ContractCorner,
    ContractMiddle, ExpandCentre, RevealCentre, RevealInCentre,
    QuartersReveal, QuartersExpand, QuartersSlide, Push, PushSqueeze, SlideOut,
};

enum class MaskKind {
    Curved, Bars, Shred, EllipseCorner, Ellipse, CrissCross, Diagonal,
    DiagonalSweep, Starburst, TriangleShred, Speckle, RandomSquares, Blind,
    UnevenBlind, RectShred, Sweep, RectanglesAppear, Spiral, CircularShred,
    VShape, BowTie, DiagonalCross, Zigzag, DiamondShred, Diamond, DiamondBox,
    Dissolve, RandomBars,
};

enum class BlendKind { Fade, ChannelMix, Pixelate };
enum class RotateKind { Pivot, RotatingRectangle, RotatingStar };

struct TransitionStyle {
    int number;
    const char *id;
    Family family;
    int kind;     // a MoveKind, MaskKind, BlendKind or RotateKind
    Dir dir;
    int variant;  // family-specific: bar pattern, criss-cross pattern …
};

// Styles 1 … 176; nullptr for any other number.
const TransitionStyle *transitionStyle(int number);
std::span<const TransitionStyle> transitionStyles();

} // namespace transitions
