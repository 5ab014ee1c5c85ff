/*
 * Ties each object's lifetime to its slot in ObjectTable: the constructor takes an id and the
 * destructor gives it back, so ids held elsewhere stop matching. The static operations keep no
 * state here. Destruction and scene survival go to World, building from a template to
 * ContentLoader, and copying a live object to ObjectClone.
 */
#include "platform/engine/Object.h"

#include "platform/engine/ContentLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectClone.h"
#include "platform/engine/World.h"
#include "platform/log.h"

ObjectId IdOf(const Object* object) { return object ? object->Id() : ObjectId{}; }

// The table holds the pointer before a derived constructor has run, so a look-up by id during
// construction reaches an incomplete object.
Object::Object() : id(ObjectTable::Add(this)) {}

Object::~Object() { ObjectTable::Remove(id); }

void Object::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  World::Get().MarkDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  World::Get().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  GameObject* go = dynamic_cast<GameObject*>(object);
  // World keeps game objects, so a component stands for the one it sits on; another kind of object
  // is ignored.
  if (!go)
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject;
  if (go) World::Get().DontDestroyOnLoad(go);
}

GameObject* Object::Instantiate(std::string_view templateName) {
  return ContentLoader::InstantiateTemplate(templateName, nullptr, nullptr, nullptr);
}

GameObject* Object::Instantiate(std::string_view templateName, Transform* parent) {
  return ContentLoader::InstantiateTemplate(templateName, nullptr, nullptr, parent);
}

GameObject* Object::Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  return ContentLoader::InstantiateTemplate(templateName, &position, &rotation, parent);
}

GameObject* Object::Instantiate(const GameObject* original) {
  return ObjectClone::Clone(original, nullptr, nullptr, nullptr, false);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
  return ObjectClone::Clone(original, nullptr, nullptr, parent, false);
}

// The final `true` makes Clone read the pose as world values, even under a parent.
GameObject* Object::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  return ObjectClone::Clone(original, &position, &rotation, parent, true);
}
