#pragma once

/// The ads of the screens between rounds. The menu-side screens show the footer banner and never
/// the rectangle (that one belongs to the results and the pause panel).
namespace menu_ads {

/// A menu-side screen opens: the footer shows, the rectangle goes.
void showFooterOnly();
/// A menu that leads to a round opens: the footer only, and the footer and the reward video load
/// again where their last load failed.
void enterMenu();
/// A rectangle still up (left by a screen or panel that is gone) gives way to the footer, and the
/// menu's music plays again. Nothing happens while no rectangle is shown.
void footerAgainOverRectangle();

} // namespace menu_ads
