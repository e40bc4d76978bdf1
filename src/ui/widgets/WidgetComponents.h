#pragma once
// The menus' widgets as layout components, each declared once (its fields, services and wiring, from which
// the component table's entry is written): the pressed buttons PressedButton, LabeledButton and
// MenuSelectButton (with the engine selectables' fields), CustomUIDropDown (the engine Dropdown it adds with
// it), CustomStyleText, ZarvoToggle, ZarvoToggleGroup, PooledScrollList, ScrollCarousel, ImageCarousel,
// ScrollSnap, SelectionButton and IteratingListView.

namespace skyrend::ui {

class LabeledButton;
class UiComponentRegistry;
template <class T>
class LayoutOf;

void RegisterWidgetComponents(UiComponentRegistry& registry);
// A labeled button's fields, for the declarations of buttons derived from it.
void DescribeLabeledButton(LayoutOf<LabeledButton>& t);

}  // namespace skyrend::ui
