#pragma once
// One avatar of the avatar grid: its image, and a lock while the player does
// not own it. A tap on an owned avatar puts it on.

#include "platform/engine.h"

#include <memory>

class AvatarData;
class AvatarInfo;
class Image;

class UIMP_AvatarsItem : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  Ref<Image> img_Avatar;
  Ref<GameObject> go_Lock;
  std::shared_ptr<AvatarData> avatarData;
  std::shared_ptr<AvatarInfo> avatarInfo;  // none while not owned

  void Setup(const std::shared_ptr<AvatarData>& avatar);
  void Click();
};
