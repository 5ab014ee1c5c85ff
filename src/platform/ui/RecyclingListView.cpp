/*
 * Shows a long strip of cells with only those in the viewport live, taking the rest from a pool.
 * ReloadData asks the delegate for the count and sizes and stores each cell's start and size;
 * scrolling and jumping then work from those arrays. Every move of the scroll position ends in
 * Recycle, which pools cells that left the view and asks the delegate for those that entered. The
 * delegate is expected to get its cells through GetCellView, which reuses a pooled one of the same
 * template or makes a new one. A change in the data's count or sizes takes effect only after
 * another ReloadData.
 */
#include "platform/log.h"
#include "platform/ui.h"

#include <fmt/format.h>

#include <algorithm>

void RecyclingListView::Describe(FieldVisitor& f) {
  f("viewportSize", viewportSize);
  f("spacing", spacing);
  f("paddingStart", paddingStart);
  f("paddingEnd", paddingEnd);
  f("orientation", orientation);
  f("content", content);
}

void RecyclingListView::SetDelegate(ListViewDelegate* d, const Component* owner) {
  delegate = d;
  delegateOwner = const_cast<Component*>(owner);
}

// The delegate is a plain pointer that cannot tell when its object is gone, so the owner stands in
// for it: once the owner tests empty, the delegate is no longer used.
ListViewDelegate* RecyclingListView::Delegate() const { return delegateOwner ? delegate : nullptr; }

Transform* RecyclingListView::Content() { return content ? content.Get() : transform; }

float RecyclingListView::CellStart(int dataIndex) const {
  if (starts.empty()) return 0;
  return starts[static_cast<size_t>(std::clamp(dataIndex, 0, NumberOfCells() - 1))];
}

float RecyclingListView::ScrollSize() const {
  if (sizes.empty()) return 0;
  // Spacing lies between cells only, as the length is taken from the last cell's start. With
  // padding 10 at both ends, cells of 100 and 50 and spacing 5, the starts are 10 and 115 and the
  // length 175; a viewport of 120 leaves 55 to scroll.
  const float length = starts.back() + sizes.back() + paddingEnd;
  return std::max(0.0f, length - viewportSize);
}

void RecyclingListView::SetScrollPosition(float position) {
  scrollPosition = std::clamp(position, 0.0f, ScrollSize());
  Recycle();
}

void RecyclingListView::ReloadData(float scrollPositionFactor) {
  // Every live cell goes back to its pool; the new count builds the view again.
  for (Ref<ListViewCell>& cell : active) {
    if (!cell) continue;
    cell->gameObject->SetActive(false);
    cell->dataIndex = -1;
    pooled.push_back(cell);
  }
  active.clear();
  sizes.clear();
  starts.clear();
  ListViewDelegate* d = Delegate();
  const int n = d != nullptr ? std::max(0, d->GetNumberOfCells(*this)) : 0;
  float at = paddingStart;
  for (int i = 0; i < n; ++i) {
    const float size = std::max(0.0f, d->GetCellViewSize(*this, i));
    starts.push_back(at);
    sizes.push_back(size);
    at += size + spacing;
  }
  // The factor is a share of the scrollable length, 0 for the start and 1 for the end, so it can
  // be applied only after the new sizes are in.
  scrollPosition = std::clamp(scrollPositionFactor, 0.0f, 1.0f) * ScrollSize();
  Recycle();
}

void RecyclingListView::RefreshActiveCellViews() {
  for (Ref<ListViewCell>& cell : active)
    if (cell) cell->RefreshCellView();
}

// Hands out a cell without recording it as active; Recycle does that once the delegate returns it.
// A pooled cell still holds its old content, so the delegate has to fill it again.
ListViewCell* RecyclingListView::GetCellView(const std::string& cellTemplate) {
  for (auto it = pooled.begin(); it != pooled.end(); ++it) {
    if (!*it || (*it)->cellTemplate != cellTemplate) continue;
    // Read before the erase, which makes the iterator invalid.
    ListViewCell* cell = it->Get();
    pooled.erase(it);
    return cell;
  }
  GameObject* made = Object::Instantiate(cellTemplate, Content());
  ListViewCell* cell = made != nullptr ? made->GetComponent<ListViewCell>() : nullptr;
  if (cell == nullptr) {
    Log::Error("RecyclingListView {}: cell template \"{}\" has no list cell", gameObject->name, cellTemplate);
    if (made != nullptr) Object::Destroy(made);
    return nullptr;
  }
  // The name is stamped on the cell so that a later search of the pool can match it.
  cell->cellTemplate = cellTemplate;
  return cell;
}

void RecyclingListView::Recycle() {
  const float from = scrollPosition, to = scrollPosition + viewportSize;
  const auto inView = [&](int i) {
    const float s = starts[static_cast<size_t>(i)];
    // Both tests are strict, so a cell that only touches an edge is out: for a view of 100 to 300,
    // a cell from 50 to 100 is pooled and one from 90 to 110 stays.
    return s < to && s + sizes[static_cast<size_t>(i)] > from;
  };
  std::vector<bool> live(sizes.size(), false);
  std::vector<Ref<ListViewCell>> kept;
  for (Ref<ListViewCell>& cell : active) {
    if (!cell) continue;
    const int i = cell->dataIndex;
    // The live flag also sends a second cell with the same index to the pool, so no index is shown
    // twice.
    if (i >= 0 && i < NumberOfCells() && inView(i) && !live[static_cast<size_t>(i)]) {
      live[static_cast<size_t>(i)] = true;
      kept.push_back(cell);
    } else {
      cell->gameObject->SetActive(false);
      cell->dataIndex = -1;
      pooled.push_back(cell);
    }
  }
  active = std::move(kept);
  ListViewDelegate* d = Delegate();
  if (d == nullptr) return;
  // The first cell in view, found by halving, then forward while in view.
  const auto first = std::upper_bound(starts.begin(), starts.end(), from);
  // One step back from the first start beyond the view's edge gives the last cell starting at or
  // before it. With starts 10 and 115, an edge at 60 gives cell 0; an edge at 0 would give -1,
  // hence the max. The search needs the starts in ascending order.
  int i = std::max(0, static_cast<int>(first - starts.begin()) - 1);
  for (; i < NumberOfCells() && starts[static_cast<size_t>(i)] < to; ++i) {
    if (!inView(i) || live[static_cast<size_t>(i)]) continue;
    ListViewCell* cell = d->GetCellView(*this, i, i);
    // A missing cell leaves a gap, and the delegate is asked again at the next Recycle.
    if (cell == nullptr) continue;
    cell->dataIndex = i;
    cell->cellIndex = i;
    if (cell->transform->Parent() != Content()) cell->transform->SetParent(Content(), false);
    const float along = starts[static_cast<size_t>(i)] - scrollPosition;
    // Placed before it is activated, so a reused cell does not appear at its old position.
    // Vertical lists run down, towards negative y.
    cell->transform->SetLocalPosition(orientation == Orientation::Horizontal ? Vector3{along, 0, 0}
                                                                             : Vector3{0, -along, 0});
    cell->gameObject->SetActive(true);
    active.emplace_back(cell);
  }
  // Kept cells come first and new ones are appended, so after scrolling back the list is out of
  // order. Sorting makes the sibling order, and the result of ActiveCells, follow the data.
  std::sort(active.begin(), active.end(),
            [](const Ref<ListViewCell>& a, const Ref<ListViewCell>& b) { return a->dataIndex < b->dataIndex; });
  for (size_t k = 0; k < active.size(); ++k) active[k]->transform->SetSiblingIndex(static_cast<int>(k));
  // Live cells keep their place along the strip as it moves.
  for (Ref<ListViewCell>& cell : active) {
    const float along = starts[static_cast<size_t>(cell->dataIndex)] - scrollPosition;
    cell->transform->SetLocalPosition(orientation == Orientation::Horizontal ? Vector3{along, 0, 0}
                                                                             : Vector3{0, -along, 0});
  }
}

std::string RecyclingListView::TweenName() const { return fmt::format("listview:{}", GetInstanceID()); }

void RecyclingListView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                                        Ease ease, float seconds, std::function<void()> completion,
                                        JumpDirection /*direction: no looping, the direct way is the closest*/) {
  if (NumberOfCells() == 0) {
    Log::Warning("RecyclingListView {}: no cells to jump to", gameObject->name);
    return;
  }
  if (dataIndex < 0 || dataIndex >= NumberOfCells()) {
    Log::Warning("RecyclingListView {}: data index {} is outside 0..{}", gameObject->name, dataIndex,
                 NumberOfCells() - 1);
    dataIndex = std::clamp(dataIndex, 0, NumberOfCells() - 1);
  }
  const float cellSize = sizes[static_cast<size_t>(dataIndex)] + (useSpacing ? spacing : 0);
  // scrollerOffset picks a point in the viewport and cellOffset a point in the cell, and the two
  // are brought together. For a start of 500, a cell of 100, a viewport of 400 and both offsets
  // 0.5, the target is 500 - 200 + 50 = 350, which centres the cell. Near the ends the clamp wins
  // over the alignment.
  const float target = std::clamp(
      starts[static_cast<size_t>(dataIndex)] - scrollerOffset * viewportSize + cellOffset * cellSize, 0.0f,
      ScrollSize());
  if (seconds <= 0) {
    // A jump still in motion would otherwise go on and pull the view away from the new place.
    Tween::Stop(TweenName());
    SetScrollPosition(target);
    if (completion) completion();
    return;
  }
  Ref<RecyclingListView> self(this);
  TweenHandle move = Tween::Value(TweenName(), scrollPosition, target, seconds)
                         .SetEase(ease)
                         .SetOwner(this)
                         .OnUpdate([self](float v) {
                           // Going through SetScrollPosition recycles cells on each step and
                           // clamps again, in case a reload during the motion has shortened the
                           // list.
                           if (self) self->SetScrollPosition(v);
                         });
  if (completion) move.OnComplete(std::move(completion));
}

std::vector<ListViewCell*> RecyclingListView::ActiveCells() const {
  std::vector<ListViewCell*> out;
  for (const Ref<ListViewCell>& cell : active)
    if (cell) out.push_back(cell.Get());
  return out;
}

DUSTLINE_COMPONENT(ListViewCell)
DUSTLINE_COMPONENT(RecyclingListView)
