/*
 * Turns a designer's reward form into the JSON shape that RewardItemReader reads, so the reader
 * decides whether the item is usable. ResolveList runs Resolve on each form and keeps the non-null
 * results. AllData::Instance has to be set before either call, or nothing resolves.
 */
#include "rewards/RewardItemForm.h"

#include "core/AllData.h"
#include "core/RewardItemReader.h"
#include "platform/log.h"
#include "rewards/CrateData_Item.h"

#include <nlohmann/json.hpp>

void RewardCraftForm::Describe(FieldVisitor& f) {
  f("kind", kind);
  f("name", name);
  f("currency", currency);
  f("icon", icon);
}

void RewardItemForm::Describe(FieldVisitor& f) {
  f("craft", craft);
  f("num", num);
  f("num_min", num_min);
  f("num_max", num_max);
  f("cars", cars);
  f("carOffline", carOffline);
}

std::shared_ptr<CrateData_Item> RewardItemForm::Resolve(const std::string& where) const {
  if (AllData::Instance == nullptr) {
    Log::Error("{}: no registry to resolve the reward against; left out", where);
    return nullptr;
  }
  nlohmann::json item = {{"num", num}, {"num_min", num_min}, {"num_max", num_max}};
  // The three counts are written even when 0, but craft, currency, icon and the car fields only
  // when filled.
  if (!craft.kind.empty()) {
    nlohmann::json c = {{"kind", craft.kind}, {"name", craft.name}};
    if (!craft.currency.empty()) c["currency"] = craft.currency;
    if (!craft.icon.empty()) c["icon"] = craft.icon;
    item["craft"] = c;
  }
  if (!cars.empty()) item["cars"] = cars;
  if (!carOffline.empty()) item["carOffline"] = carOffline;
  return RewardItemReader(*AllData::Instance).Read(item, where);
}

std::vector<std::shared_ptr<CrateData_Item>> RewardItemForm::ResolveList(const std::vector<RewardItemForm>& forms,
                                                                         const std::string& where) {
  std::vector<std::shared_ptr<CrateData_Item>> out;
  for (size_t i = 0; i < forms.size(); ++i) {
    // i counts forms, not kept items: with form 0 left out, form 1 is still logged as item 1.
    if (auto item = forms[i].Resolve(where + " item " + std::to_string(i))) out.push_back(std::move(item));
  }
  return out;
}
