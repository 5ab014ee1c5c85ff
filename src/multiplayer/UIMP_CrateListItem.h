#pragma once
// One crate of the crate list: its icon, a mark while it is the selected one
// and a mark while it can be opened.

#include "platform/engine.h"

#include <memory>

class CrateData;
class Image;

class UIMP_CrateListItem : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  std::shared_ptr<CrateData> crateData;
  Ref<Image> img_icon;
  Ref<GameObject> go_Selected, go_CanGet;

  void Setup(const std::shared_ptr<CrateData>& crate);
  void Click();
};
