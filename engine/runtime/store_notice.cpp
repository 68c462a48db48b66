// The notice over every scene while the store cannot write its file.
#include "engine/runtime/store_notice.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace qv {

namespace {

// Above every scene's canvases, which use small sort orders.
constexpr int kNoticeSortOrder = 30000;

}  // namespace

std::string storeNoticeText(const Store& store) {
  if (store.persistent()) return {};
  if (store.readOnly()) return "Read-only save: changes are lost on quit";
  return "Cannot save: progress is lost on quit";
}

GameObject* showStoreNotice(Engine& engine) {
  const std::string words = storeNoticeText(engine.store());
  if (words.empty()) return nullptr;
  Scene& kept = engine.keptScene();
  GameObject& root = kept.create("StoreNotice");
  Canvas& canvas = root.add<Canvas>();
  canvas.sortOrder = kNoticeSortOrder;
  canvas.referenceResolution = {800.0f, 480.0f};
  canvas.matchWidthOrHeight = 0.5f;
  root.add<UiRect>().stretch();

  // A narrow dark strip on the top edge, a little left of the middle: scenes keep the corners for their labels
  // and buttons (the room's coins sit right of the middle). It lets the pointer through so that whatever lies
  // under it still works.
  GameObject& strip = kept.create("StoreNoticeFondo", &root);
  strip.add<UiRect>().place({0.5f, 1.0f}, {-24.0f, -13.0f}, {280.0f, 22.0f});
  UiImage& back = strip.add<UiImage>("", glm::vec4(0.12f, 0.08f, 0.10f, 0.78f));
  back.frame = "rounded";
  back.raycastTarget = false;

  GameObject& label = kept.create("StoreNoticeTexto", &strip);
  label.add<UiRect>().stretch();
  UiText& text = label.add<UiText>(words, 12);
  text.colour = glm::vec4(1.0f, 0.86f, 0.55f, 1.0f);
  text.bold = true;
  text.alignment = TextAnchor::MiddleCenter;
  text.wrap = false;
  text.raycastTarget = false;
  return &root;
}

}  // namespace qv
