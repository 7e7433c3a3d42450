#pragma once

// The layout of a popup window, in client pixels.
//
// The window's client area, top to bottom: the option panel, a gap of
// PanelGap, the memo, a gap of Margin, the row of buttons, the status bar.
// Margin also keeps the memo and the buttons off the left and right edges.
namespace PopupLayout {
inline constexpr int DefaultMemoHeight = 58;
inline constexpr int MinimumWidth = 194;
inline constexpr int MinimumHeight = 122;
inline constexpr int StatusHeight = 19;
inline constexpr int ButtonWidth = 58;
inline constexpr int ButtonHeight = 25;
inline constexpr int Margin = 6;
inline constexpr int PanelGap = 1;
// From the buttons' top, and from the memo's bottom, to the client area's bottom.
inline constexpr int ButtonsFromBottom = ButtonHeight + StatusHeight;
inline constexpr int MemoFromBottom = ButtonsFromBottom + Margin;
// The left edges of the three buttons in a client area clientWidth wide.
constexpr int PreviousLeft(int) {
    return Margin;
}
constexpr int NextLeft(int clientWidth) {
    return (clientWidth - ButtonWidth) / 2;
}
constexpr int DoneLeft(int clientWidth) {
    return clientWidth - Margin - ButtonWidth;
}
} // namespace PopupLayout
