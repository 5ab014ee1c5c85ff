/*
 * Builds the medal rows from the catalogue in AllData. OnEnable calls Setup, which destroys the
 * rows kept in list_Medals, instantiates the template for each non-null medal and hands that medal
 * to the row's UI_Medals_Item to fill in.
 */
#include "run/UI_Medals.h"

#include "core/AllData.h"
#include "run/UI_Medals_Item.h"

DUSTLINE_COMPONENT(UI_Medals)

void UI_Medals::Describe(FieldVisitor& f) {
  f("rowTemplate", rowTemplate);
  f("trParent_Medals", trParent_Medals);
}

void UI_Medals::OnEnable() { Setup(); }

void UI_Medals::Setup() {
  for (auto& row : list_Medals) {
    if (row) Object::Destroy(row->gameObject);
  }
  list_Medals.clear();
  AllData* data = AllData::Instance;
  if (data == nullptr) return;
  Transform* parent = trParent_Medals ? trParent_Medals.Get() : transform;
  for (const auto& medal : data->Medals) {
    if (!medal) continue;
    GameObject* row = Object::Instantiate(rowTemplate, parent);
    if (row == nullptr) {
      // A missing template would fail for the remaining medals too, so the loop ends here.
      Log::Error("UI_Medals: row template {} is missing", rowTemplate);
      return;
    }
    row->transform->SetLocalScale(Vector3{1, 1, 1});
    row->transform->SetLocalPosition(Vector3{});
    UI_Medals_Item* item = row->GetComponent<UI_Medals_Item>();
    if (item == nullptr) continue;
    list_Medals.push_back(item);
    item->Setup(*medal);
  }
}
