#include "platform/engine.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/audio_mixer.h"
#include "platform/builtin_components.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/layout_group.h"

namespace Kelo::Platform {

namespace {

std::unique_ptr<ZeltUtility::Scheduler> SchedulerUnlessCurrent() {
  if (ZeltUtility::Scheduler::TryCurrent()) return nullptr;
  return std::make_unique<ZeltUtility::Scheduler>();
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      ownScheduler_(SchedulerUnlessCurrent()),
      scheduler_(ownScheduler_ ? ownScheduler_.get() : ZeltUtility::Scheduler::TryCurrent()),
      scenes_(std::make_unique<SceneManager>(*this)),
      screen_(options_.screenSize) {
  scenes_->SetScenesFolder(options_.contentRoot / "scenes");
  RegisterBuiltinComponents(registry_);
  input_.SetScreen(screen_, {1, 1});
}

Engine::~Engine() {
  scenes_->UnloadAll();
  retired_.clear();
}

void Engine::RetireSequences(std::vector<ZeltUtility::Task<void>> frames) {
  for (auto& frame : frames) retired_.push_back(std::move(frame));
}

void Engine::SetScreenSize(Vec2 pixels) {
  screen_ = {std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)};
}

float Engine::canvasScale() const {
  const Vec2 ref = options_.referenceResolution;
  return std::min(screen_.x / ref.x, screen_.y / ref.y);
}

void Engine::FitCanvases() {
  for (Scene* scene : scenes_->scenes())
    for (const auto& root : scene->roots())
      if (auto* canvas = root->GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled())
        canvas->Fit();
}

Camera* Engine::mainCamera() const {
  for (Camera* c : cameras_)
    if (c->main) return c;
  return nullptr;
}

void Engine::RegisterCamera(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
    cameras_.push_back(&camera);
}

void Engine::UnregisterCamera(Camera& camera) {
  std::erase(cameras_, &camera);
}

Engine::HookId Engine::AddFrameHook(FrameHook hook) {
  hooks_.emplace_back(++lastHook_, std::move(hook));
  return lastHook_;
}

void Engine::RemoveFrameHook(HookId id) {
  std::erase_if(hooks_, [id](const auto& entry) { return entry.first == id; });
}

void Engine::SetPaused(bool paused) {
  paused_ = paused;
  if (mixer_) mixer_->SetPaused(paused);
}

void Engine::RunLayout() {
  std::vector<LayoutGroup*> groups;
  for (Scene* scene : scenes_->scenes())
    for (const auto& root : scene->roots()) root->GetComponentsInChildren(groups);
  // Deepest first, so a group that fits its content sees its children's fitted sizes.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) (*it)->Arrange();
}

void Engine::Tick(double deltaMs) {
  inFrame_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inFrame_};

  if (paused_) deltaMs = 0;
  clock_.Advance(deltaMs);
  scenes_->ProcessLoads();
  FitCanvases();
  try {
    ui_.Process();
  } catch (const std::exception& e) {
    spdlog::error("pointer event: {}", e.what());
  }
  try {
    scheduler_->Advance(deltaMs);
  } catch (const std::exception& e) {
    spdlog::error("scheduler: {}", e.what());
  }
  const auto hooks = hooks_;
  for (const auto& [id, hook] : hooks) {
    try {
      hook(deltaMs);
    } catch (const std::exception& e) {
      spdlog::error("frame hook: {}", e.what());
    }
  }
  scenes_->RunStarts();
  scenes_->RunUpdates();
  scenes_->RunLateUpdates();
  scenes_->FlushDestroyed();
  std::exchange(retired_, {}).clear();
  RunLayout();
}

}  // namespace Kelo::Platform
