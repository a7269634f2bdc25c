#pragma once
// Places on the 480 x 320 landscape screen, from the screens' layouts: where a finger
// taps to reach a menu item, a list row, a key or a button, and a few points whose
// colour a screen fixes. The end-to-end walks tap with them, and so may anything in the
// shell that plays the game by touch.

namespace shell {

struct Point {
    int x, y;
};

namespace at {

// The menu screen: one-line items 44 px high, centred as a whole in the area
// (116, 46) 248 x 228.
constexpr int menuTop(int count) {
    return 46 + (228 - 44 * count) / 2;
}
constexpr Point menuItem(int i, int count) {
    return {116 + 248 / 2, menuTop(count) + 44 * i + 22};
}
// A pixel of the first menu button's fill: its fill pieces start 24 px into the item.
constexpr Point menuButtonFill(int count) {
    return {116 + 24 + 4, menuTop(count) + 20};
}
// The loading bar (40, 134) 398 x 18, its middle pieces from x 24: a point in its first
// middle piece, which the first moments of a load fill, one further in and one near its end.
constexpr Point barFirstPiece{40 + 30, 134 + 9};
constexpr Point barStart{40 + 100, 134 + 9};
constexpr Point barEnd{40 + 350, 134 + 9};
// The list-box screen: one-line items 34 px high, centred in the area (32, 88) 416 x 156.
constexpr Point listItem(int i, int count) {
    const int top = 88 + (156 - 34 * count) / 2;
    return {32 + 416 / 2, top + 34 * i + 17};
}
// The decision lists (list box kind 2: the rematch list after an exhibition, the
// intro's questions): one-line items 47 px high in the box (96, 176) 288 x 94, the
// box centred as a whole on its items.
constexpr Point decisionItem(int i, int count) {
    return {96 + 288 / 2, 176 + (94 - 47 * count) / 2 + 47 * i + 23};
}
// The career and character lists (list box kind 4): one-line items 34 px high, as many
// as fit (two) centred in the area (32, 176) 416 x 68, the first at the top.
constexpr Point careerListItem(int i, int count) {
    const int shown = count < 2 ? count : 2;
    const int top = 176 + (68 - 34 * shown) / 2;
    return {32 + 416 / 2, top + 34 * i + 17};
}
// Their arrows (222, 138) and (222, 246), 36 x 36: the list one row up or down.
constexpr Point careerListUp{222 + 18, 138 + 18};
constexpr Point careerListDown{222 + 18, 246 + 18};
// The add-attributes list: rows 34 px high, four shown with 10 px above the first in
// the area (32, 88) 416 x 156; a row's minus and plus buttons, (2, 2) and (454, 2)
// 24 x 30 from its top. `k` counts the rows shown.
constexpr int attributeRowTop(int k) {
    return 88 + 10 + 34 * k;
}
constexpr Point attributeRow(int k) {
    return {32 + 416 / 2, attributeRowTop(k) + 17};
}
constexpr Point attributeMinus(int k) {
    return {2 + 12, attributeRowTop(k) + 2 + 15};
}
constexpr Point attributePlus(int k) {
    return {454 + 12, attributeRowTop(k) + 2 + 15};
}
// The value item's minus and plus buttons, (10, y) and (448, y), 22 x 34, on its row.
constexpr Point volumeMinus(Point item) {
    return {10 + 11, item.y};
}
constexpr Point volumePlus(Point item) {
    return {448 + 11, item.y};
}
// The left corner icon key (6, 284) 61 x 32: back.
constexpr Point backKey{6 + 30, 284 + 16};
// The right corner icon key (413, 284) 61 x 32: the match's pause, the intro's skip.
constexpr Point forwardKey{413 + 30, 284 + 16};
// The centre button (146, 284) 188 x 32 (the last splash's Start, a question's No), and
// the upper entry of the stacked pair above it (a question's Yes).
constexpr Point centreButton{146 + 94, 284 + 16};
constexpr Point upperSoftkey{146 + 94, 250 + 16};
constexpr Point lowerSoftkey = centreButton;
// The section header's arrows (14, 93) and (430, 93), 36 x 36.
constexpr Point previousSection{14 + 18, 93 + 18};
constexpr Point nextSection{430 + 18, 93 + 18};

// The wrestler menus' carousel arrows, (4, 130) and (452, 130), 24 x 42.
constexpr Point carouselLeft{4 + 12, 130 + 21};
constexpr Point carouselRight{452 + 12, 130 + 21};
// Dot i of a row of `count` carousel dots 22 px apart, centred on x 240 and hanging
// below the row's line: the wrestler menus' sub-menu row is at y 48, their first at y 4.
constexpr int wrestlerSubMenuDots = 48;
constexpr Point carouselDot(int i, int count, int row) {
    return {240 - 22 * ((count - 1) >> 1) - ((count & 1) == 0 ? 11 : 0) + 22 * i, row + 7};
}

// The developer keypad opens after a gesture in the screen's top-left 48 x 48 pixels.
constexpr Point keypadCorner{20, 20};
// Its cells in the frame (60, 40) 360 x 240, three to a row: 90 x 40 each, from x 22
// 112 px apart and from y 6 46 px apart; "1" to "9", "*", "0", "#", and "ok" under "0".
constexpr Point keypadCell(int n) {
    return {60 + 22 + 112 * (n % 3) + 45, 40 + 6 + 46 * (n / 3) + 20};
}
// The cell of a key: '0' to '9', '*', '#', or 'k' for "ok".
constexpr Point keypadKey(char key) {
    return keypadCell(key == '*' ? 9 : key == '0' ? 10 : key == '#' ? 11 : key == 'k' ? 13 : key - '1');
}

} // namespace at

} // namespace shell
