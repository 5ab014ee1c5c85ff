/*
 * Clones in two phases. CloneBranch first builds the whole new tree, noting in `remap` which new
 * id replaces each old one and storing the fields each copied component describes as JSON. Clone
 * then reads those fields back into the new components and redirects references through the map.
 * The map must be complete before a reference is resolved, since a component may point to an
 * object built later in the walk. World::FinishBuilding comes last, once fields, references and
 * pose are in place.
 */
#include "platform/engine/ObjectClone.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/World.h"
#include "platform/log.h"

#include <map>
#include <typeindex>

using nlohmann::json;

namespace {
// Index in the high half, serial in the low: index 2 with serial 7 gives 0x0000000200000007, so
// two different ids never share a key.
uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.serial; }

struct Copied {
  Component* component;
  json fields;
};

GameObject* CloneBranch(const GameObject* src, Transform* parent, std::map<uint64_t, ObjectId>& remap,
                        std::vector<Copied>& copied) {
  GameObject* go = World::Get().NewObject(src->name, parent, true);
  go->tag = src->tag;
  go->layer = src->layer;
  go->SetActive(src->ActiveSelf());  // held back while building
  go->transform->SetLocalPosition(src->transform->LocalPosition());
  go->transform->SetLocalRotation(src->transform->LocalRotation());
  go->transform->SetLocalScale(src->transform->LocalScale());
  remap[Key(src->Id())] = go->Id();
  remap[Key(src->transform->Id())] = go->transform->Id();
  const auto& comps = src->Components();
  // Starts at 1 because the transform, which the new object already has, is copied and mapped
  // above.
  for (size_t i = 1; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(*c)));
    if (!type || !type->create) {
      Log::Error("Engine: cloning '{}': a component of an unregistered type was left out", src->name);
      continue;
    }
    std::unique_ptr<Component> fresh = type->create();
    fresh->SetEnabled(c->Enabled());
    Component* nc = ObjectClone::Attach(go, std::move(fresh), type->callbacks);
    remap[Key(c->Id())] = nc->Id();
    JsonFieldWriter writer;
    // Describe serves both directions: here the writer collects the source's fields, later a
    // reader fills the copy's.
    c->Describe(writer);
    copied.push_back(Copied{nc, std::move(writer.Result())});
  }
  std::vector<Transform*> children = src->transform->Children();
  for (Transform* child : children) CloneBranch(child->gameObject, go->transform, remap, copied);
  return go;
}
}  // namespace

Component* ObjectClone::Attach(GameObject* object, std::unique_ptr<Component> component, uint8_t callbacks) {
  return object->AttachComponent(std::move(component), callbacks);
}

GameObject* ObjectClone::Clone(const GameObject* original, const Vector3* position, const Quaternion* rotation,
                               Transform* parent, bool worldPose) {
  if (!original || original->IsDestroyed()) {
    Log::Error("Engine: Instantiate of a missing or destroyed object");
    return nullptr;
  }
  std::map<uint64_t, ObjectId> remap;
  std::vector<Copied> copied;
  GameObject* root = CloneBranch(original, parent, remap, copied);
  auto report = [&](const std::string& m) { Log::Error("Engine: cloning '{}': {}", original->name, m); };
  for (Copied& c : copied) {
    JsonFieldReader values(c.fields, report);
    c.component->Describe(values);
    JsonFieldReader refs(c.fields, report);
    // An id found in the map moves onto the copy, and one outside the branch is kept: with 2/7
    // mapped to 9/20, a reference to 2/7 becomes 9/20 while 5/3 stays 5/3. A value without "$id"
    // resolves to an empty id.
    refs.ResolveReferences([&remap](const json& v, const ReferenceKind&, std::string&) -> ObjectId {
      if (!v.is_object() || !v.contains("$id")) return {};
      const json& pair = v["$id"];
      ObjectId id{pair[0].get<uint32_t>(), pair[1].get<uint32_t>()};
      auto it = remap.find(Key(id));
      return it != remap.end() ? it->second : id;
    });
    c.component->Describe(refs);
  }
  root->name += "(Clone)";
  if (worldPose) {
    if (position) root->transform->SetPosition(*position);
    if (rotation) root->transform->SetRotation(*rotation);
  } else if (!parent) {
    // A copy at the top keeps where the original is in the world.
    root->transform->SetPositionAndRotation(original->transform->Position(), original->transform->Rotation());
  }
  World::Get().FinishBuilding(root);
  return root;
}
