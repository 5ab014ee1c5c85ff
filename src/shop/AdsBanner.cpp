/*
 * Remembers whether OnEnable really asked for a banner, so that a holder which was skipped does
 * not hide, on disable, a banner another holder shows at the same position.
 */
#include "shop/AdsBanner.h"

#include "core/stores/SettingsStore.h"

DUSTLINE_ENUM_NAMES(BannerPosition, {0, "BottomLeft"}, {1, "BottomRight"}, {2, "TopLeft"}, {3, "TopRight"},
                    {4, "Custom"})

void AdsBanner::Describe(FieldVisitor& f) {
  f("position", position);
  f("x", x);
  f("y", y);
}

void AdsBanner::OnEnable() {
  if (!Ads::IsInstalled() || SettingsStore::GetInt("RemoveAds", 0) != 0) return;
  Ads::Get().ShowBanner(position, x, y);
  showing = true;
}

void AdsBanner::OnDisable() {
  if (!showing) return;
  showing = false;
  if (Ads::IsInstalled()) Ads::Get().HideBanner(position);
}

DUSTLINE_COMPONENT(AdsBanner)
