/*
 * Lets the window treat a driver, an animation and an emoji alike. OnDefinition supplies the name,
 * prices and icon from the definition that is set, while ownership and selection come from the
 * matching record. The window sets the pair and then calls Fill; a tap goes back to
 * UIMP_Driver::instance.
 */
#include "multiplayer/UIMP_DriverItem.h"

#include "core/AnimationInfo.h"
#include "core/DriverInfo.h"
#include "core/EmojiInfo.h"
#include "multiplayer/UIMP_Driver.h"
#include "platform/ui.h"

namespace {
// The definition of whichever pair is set.
template <class F>
auto OnDefinition(const UIMP_DriverItem& item, F f) {
  if (item.driverData) return f(*item.driverData);
  if (item.animationData) return f(*item.animationData);
  if (item.emojiData) return f(*item.emojiData);
  // With no definition set the result is an empty string or 0. The operand of decltype is not
  // evaluated, so the null pointer is not followed.
  return decltype(f(*item.driverData)){};
}
}  // namespace

void UIMP_DriverItem::Describe(FieldVisitor& f) {
  f("img_Icon", img_Icon);
  f("txt_Name", txt_Name);
  f("go_Selected", go_Selected);
  f("go_Lock", go_Lock);
  f("go_SelectedBtn", go_SelectedBtn);
}

std::string UIMP_DriverItem::Name() const {
  return OnDefinition(*this, [](const auto& d) { return d.displayName; });
}
int UIMP_DriverItem::PriceGold() const {
  return OnDefinition(*this, [](const auto& d) { return d.price_Gold; });
}
int UIMP_DriverItem::PriceMoney() const {
  return OnDefinition(*this, [](const auto& d) { return d.price_Money; });
}

bool UIMP_DriverItem::IsOwned() const {
  // The definition decides which record counts; having that record is what owning means.
  if (driverData) return driverInfo != nullptr;
  if (animationData) return animationInfo != nullptr;
  return emojiInfo != nullptr;
}

bool UIMP_DriverItem::IsSelected() const {
  if (driverData) return driverInfo && driverInfo->IsSelected();
  if (animationData) return animationInfo && animationInfo->IsSelected();
  return emojiInfo && emojiInfo->IsSelected();
}

void UIMP_DriverItem::Fill() {
  if (img_Icon) img_Icon->sprite = OnDefinition(*this, [](const auto& d) { return d.icon; });
  if (txt_Name) txt_Name->text = Name();
  // go_SelectedBtn is left alone here, as UIMP_Driver::Click sets it.
  if (go_Selected) go_Selected->SetActive(IsOwned() && IsSelected());
  if (go_Lock) go_Lock->SetActive(!IsOwned());
}

void UIMP_DriverItem::Click() {
  if (UIMP_Driver* window = UIMP_Driver::instance) window->Click(this);
}

DUSTLINE_COMPONENT(UIMP_DriverItem)
DUSTLINE_METHOD(UIMP_DriverItem, Click)
