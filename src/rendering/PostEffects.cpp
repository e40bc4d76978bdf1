/*
 * Implements the image effects and shader set-up that components apply to cameras and renderers.
 * Glow targets enter a list held by the running engine, and ComposeEffects turns that list into a
 * fresh set of draw entries for each image it processes. RenderShadows and RenderDepthSetup work
 * through camera target textures: one sends the scene off-screen and composes it with a mask, the
 * other renders depth and publishes it as a global. Both rely on their camera fields being set
 * before they are enabled, and release their textures when disabled. The remaining components
 * write global shader values, property blocks, camera settings or sorting orders.
 */
#include "rendering/PostEffects.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/LayerMask.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::presentation {

namespace {

// The glow targets of the running engine, with room for a match's.
struct GlowTargets {
    GlowTargets() { list.reserve(engine::GlowPass::ReservedTargets); }
    std::vector<EffectTarget*> list;
};

// The list lives with the engine, not in a static, so each engine has its own. An engine must be
// current here, since the pointer is dereferenced unchecked.
std::vector<EffectTarget*>& TargetList() {
    return engine::Engine::Current()->Local<GlowTargets>().list;
}

void DropTexture(engine::Camera& camera) {
    camera.targetTexture.reset();
}

}  // namespace

// EffectTarget

const std::vector<EffectTarget*>& EffectTarget::Targets() {
    return TargetList();
}

void EffectTarget::Add() {
    auto& list = TargetList();
    // Enabling lists the target and its first visible frame calls Add again; the search keeps it
    // to one entry, so it is not drawn twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void EffectTarget::Remove() {
    // Objects can be torn down when no engine is current, and then there is no list to reach.
    // Erasing an absent target changes nothing, so OnDisable followed by OnDestroy is harmless.
    if (engine::Engine::Current() != nullptr) {
        std::erase(TargetList(), this);
    }
}

void EffectTarget::Start() {
    _renderer = GetGameObject().GetComponent<engine::Renderer>();
}

void EffectTarget::OnEnable() {
    Add();
}

void EffectTarget::OnDisable() {
    // Lets a re-enabled target begin like a new one: were the flag still true, an out-of-view
    // target would be delisted in its first LateUpdate.
    _wasVisible = false;
    Remove();
}

void EffectTarget::LateUpdate() {
    // The list changes only when visibility does. For frames seen as hidden, visible, visible,
    // hidden, Add runs at the second, nothing at the third and Remove at the fourth.
    const bool visible = _renderer != nullptr && engine::IsAlive(_renderer) && _renderer->IsVisible();
    if (visible && !_wasVisible) {
        Add();
    } else if (!visible && _wasVisible) {
        Remove();
    }
    _wasVisible = visible;
}

void EffectTarget::OnDestroy() {
    Remove();
    ZarvoBehaviour::OnDestroy();
}

void EffectTarget::ApplyPerRendererData() {
    if (_renderer == nullptr || !engine::IsAlive(_renderer)) {
        return;
    }
    engine::MaterialPropertyBlock block;
    // Reads the current block first, so that properties set by others survive when the whole block
    // is written back. The same pattern recurs in SetGlowShaderRez and SetStencilInfo.
    _renderer->GetPropertyBlock(block);
    block.SetColor("_GlowColor", _glowColor);
    _renderer->SetPropertyBlock(block);
}

// ComposeEffects

void ComposeEffects::CreateRenderCamera() {
    // Both OnEnable and Start call this, and re-enabling does so again; the check keeps it to one
    // camera object.
    if (_renderCamera) {
        return;
    }
    engine::GameObject& object = engine::GameObject::Create("PostProcessCamera");
    object.GetTransform().SetParent(&GetTransform(), false);
    object.GetTransform().SetLocalPosition({});
    object.GetTransform().SetRotation(engine::Quaternion::Identity());
    object.SetTag("Untagged");
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    camera.useOcclusionCulling = true;
    camera.allowHDR = false;
    camera.allowMSAA = false;
    camera.depth = -10.0f;
    // Only a starting value: OnRenderImage gives this camera the projection matrix of the host
    // camera before each glow render.
    camera.orthographic = false;
    // A mask has one bit per layer, so layer 17 becomes 1 << 17, which is 131072.
    camera.cullingMask = 1 << GlowLayer;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = engine::Color::Black();
    // It renders only on request.
    camera.SetEnabled(false);
    _renderCamera = &camera;
}

void ComposeEffects::OnEnable() {
    CreateRenderCamera();
}

void ComposeEffects::Start() {
    CreateRenderCamera();
    if (!_renderCamera) {
        LogError("Post Process Render Camera Has Not Been Set In the inspector");
        return;
    }
    // The glow image covers the image it is added over: the camera this effect sits on.
    const engine::Camera* host = GetGameObject().GetComponent<engine::Camera>();
    const engine::Camera& sized = host != nullptr ? *host : *_renderCamera.Get();
    _glow.emplace(sized.PixelWidth(), sized.PixelHeight());
    // Together with clear() in OnRenderImage, which keeps the capacity, this spares a reallocation
    // per frame up to the reserved count.
    _frameTargets.reserve(engine::GlowPass::ReservedTargets);
}

void ComposeEffects::OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                                   const std::shared_ptr<engine::RenderTexture>& destination) {
    const auto& targets = TargetList();
    // _glow is made in Start, so an image that arrives earlier takes this path too.
    if (!_glow || !_renderCamera || targets.empty()) {
        // Nothing glows: the camera image still reaches the output.
        engine::Graphics::Blit(source, destination);
        return;
    }
    _frameTargets.clear();
    for (EffectTarget* target : targets) {
        // A switched-off renderer draws nothing on the screen, so it has nothing to glow with (a target is
        // listed from its enabling until its renderer has been seen and lost).
        const engine::Renderer* renderer = target->EffectRenderer();
        // The renderer is null until the target's own Start has run, and it may be destroyed while
        // the target is still listed.
        if (renderer != nullptr && engine::IsAlive(renderer) && renderer->IsActiveAndEnabled()) {
            _frameTargets.push_back(
                {target->EffectRenderer(), target->GlowColor(), target->EmissiveMaterial()});
        }
    }
    // Copied for each image, so a change to the public fields shows in the next one without
    // rebuilding the pass.
    _glow->blurIterations = _blurIterations;
    _glow->bloomIntensity = _bloomIntensity;
    _glow->blurSpread = _blurSpread;
    _glow->addGaussianBlur = _addGaussianBlur;
    // The targets are drawn as the host camera projects them, so the glow lies over what it lights.
    if (const engine::Camera* host = GetGameObject().GetComponent<engine::Camera>()) {
        _renderCamera->SetProjectionMatrix(host->GetProjectionMatrix());
    }
    _glow->Render(source, destination, _frameTargets, _renderCamera.Get());
}

void ComposeEffects::OnDestroy() {
    if (engine::Camera* camera = _renderCamera.Get()) {
        // Destroys the whole child object made by CreateRenderCamera, not just its camera
        // component.
        engine::Object::Destroy(camera->GetGameObject());
    }
    _renderCamera = nullptr;
    _glow.reset();
    ZarvoBehaviour::OnDestroy();
}

// RenderShadows

bool RenderShadows::IsBlackoutMatch(const online::ISkyrendClientService* service) {
    if (service == nullptr) {
        return false;
    }
    const game::SkyrendGameCore* core = service->GameInstance();
    // A missing service, game instance or session counts as no blackout, so callers need no checks
    // of their own.
    return core != nullptr && core->Session != nullptr &&
           core->Session->MutatorType == game::MutatorType::Blackout;
}

void RenderShadows::OnEnable() {
    // The match type is read once per enabling. The service and the session must therefore be in
    // place before this component is enabled, or nothing is set up.
    if (!IsBlackoutMatch(SkyrendClientService)) {
        return;
    }
    if (_targetCamera != nullptr) {
        _targetCamera->GetGameObject().SetActive(true);
    }
    if (!_pass && _shadowMaskShader != nullptr) {
        _pass.emplace(std::make_shared<engine::Material>(_shadowMaskShader));
    }
    if (_mainSceneCamera != nullptr && !_mainSceneCamera->targetTexture) {
        // The scene renders off-screen, so this camera can compose it with the shadows.
        _mainSceneCamera->targetTexture =
            std::make_shared<engine::RenderTexture>(engine::Screen::Width(), engine::Screen::Height(), 24);
        // Records that the texture was made here; a texture the camera already had is neither
        // replaced above nor dropped in OnDisable.
        _ownsSceneTexture = true;
    }
}

void RenderShadows::OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                                  const std::shared_ptr<engine::RenderTexture>& destination) {
    std::shared_ptr<engine::Texture> mask;
    if (_targetCamera != nullptr && engine::IsAlive(_targetCamera)) {
        mask = _targetCamera->targetTexture;
    }
    // The pass exists only after a blackout set-up, and the mask only while the visibility camera
    // has a texture; without either, the image passes through unchanged.
    if (!_pass || !mask) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    std::shared_ptr<engine::RenderTexture> scene = source;
    // Once the scene renders off-screen, its image is in that texture and not in this camera's
    // source, so it takes precedence.
    if (_mainSceneCamera != nullptr && _mainSceneCamera->targetTexture) {
        scene = _mainSceneCamera->targetTexture;
    }
    _pass->Render(scene, destination, mask);
}

void RenderShadows::OnDisable() {
    if (_mainSceneCamera != nullptr && engine::IsAlive(_mainSceneCamera) && _ownsSceneTexture) {
        // Without a target texture the gameplay camera draws to the screen again.
        DropTexture(*_mainSceneCamera);
    }
    _ownsSceneTexture = false;
    if (_targetCamera != nullptr && engine::IsAlive(_targetCamera)) {
        _targetCamera->GetGameObject().SetActive(false);
    }
    // Makes Active() false, and the next enabling in a blackout match builds a new pass.
    _pass.reset();
}

// RenderDepthSetup

void RenderDepthSetup::OnEnable() {
    if (_targetCamera == nullptr) {
        return;
    }
    if (!_targetCamera->targetTexture) {
        _targetCamera->targetTexture = std::make_shared<engine::RenderTexture>(
            std::max(engine::Screen::Width() / 2, 1), std::max(engine::Screen::Height() / 2, 1), 24);
    }
    _targetCamera->SetReplacementShader(_renderDepthShader, "RenderType");
    // Holds the reciprocal despite its name: a far plane of 1000 is stored as 0.001, and that is
    // what shaders read from "_FarClipPlane".
    _farClipPlane = 1.0f / _targetCamera->farClipPlane;
}

void RenderDepthSetup::Update() {
    if (_targetCamera == nullptr || !engine::IsAlive(_targetCamera)) {
        return;
    }
    // Rendering comes before the globals are set, so the published texture already holds this
    // frame's depth. BuildMatchRendering switches the camera off, which leaves this call as its
    // way to draw.
    _targetCamera->Render();
    engine::Shader::SetGlobalFloat("_FarClipPlane", _farClipPlane);
    engine::Shader::SetGlobalTexture("_CustomCameraDepthTexture", _targetCamera->targetTexture);
}

void RenderDepthSetup::OnDisable() {
    if (_targetCamera != nullptr && engine::IsAlive(_targetCamera)) {
        DropTexture(*_targetCamera);
    }
    // A later re-enable does nothing.
    _targetCamera = nullptr;
}

// InitGlobalShaderVariables

void InitGlobalShaderVariables::Awake() {
    ZarvoBehaviour::Awake();
    engine::Shader::SetGlobalFloatArray("_BodyParts", std::vector<float>(12, 1.0f));
    engine::Shader::EnableKeyword("_NORMALMAP");
    engine::Shader::SetGlobalVectorArray("_InstanceColors", std::vector<engine::Vector4>(8));
    engine::Shader::SetGlobalVectorArray(
        "LightColors", std::vector<engine::Vector4>(engine::Shader::MaxLights, {0, 0, 0, 1}));
}

void InitGlobalShaderVariables::Initialize() {
    // The colours are injected, which is why this work is in Initialize and not in Awake with the
    // other globals.
    if (!CustomColors) {
        LogError("CustomColors is null!");
        return;
    }
    const engine::Color red = CustomColors->RedNames();
    const engine::Color blue = CustomColors->BlueNames();
    // Order matters to whatever reads the array: index 0 is red and index 1 is blue.
    engine::Shader::SetGlobalVectorArray(
        "_GlobalTeamColors",
        std::vector<engine::Vector4>{{red.r, red.g, red.b, red.a}, {blue.r, blue.g, blue.b, blue.a}});
}

// One-shot set-up components

void SetGlowShaderRez::Awake() {
    ZarvoBehaviour::Awake();
    if (_renderer == nullptr) {
        return;
    }
    engine::MaterialPropertyBlock block;
    _renderer->GetPropertyBlock(block);
    block.SetVector("_MainTex_ST", _defaultMaterialScaling);
    _renderer->SetPropertyBlock(block);
}

void ToggleDepthOfField::Awake() {
    ZarvoBehaviour::Awake();
    if (_mainCamera == nullptr || _depthOfFieldCamera == nullptr) {
        return;
    }
    _mainCamera->clearFlags =
        _enableDepthOfField ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::SolidColor;
    _mainCamera->backgroundColor = engine::Color::Black();
    _depthOfFieldCamera->GetGameObject().SetActive(_enableDepthOfField);
    // If "Background" were layer 8, its mask would be 256: a culling mask of 511 becomes 255 with
    // depth of field on, and 255 becomes 511 with it off. Other layers keep their bits either way.
    const int background = engine::LayerMask::GetMask({"Background"});
    _mainCamera->cullingMask = _enableDepthOfField ? (_mainCamera->cullingMask & ~background)
                                                   : (_mainCamera->cullingMask | background);
}

void CopyCameraProjection::LateUpdate() {
    engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
    // When the source is gone, the camera keeps the last projection it was given.
    if (camera == nullptr || _source == nullptr || !engine::IsAlive(_source)) {
        return;
    }
    // By its settings rather than its matrix, so the camera still culls what its view leaves out.
    camera->orthographic = _source->orthographic;
    camera->orthographicSize = _source->orthographicSize;
    camera->fieldOfView = _source->fieldOfView;
    camera->nearClipPlane = _source->nearClipPlane;
    camera->farClipPlane = _source->farClipPlane;
}

namespace {

// The renderers of the object and of its active descendants.
void SortBelow(const engine::GameObject& object, int layer, int order) {
    // An inactive object ends the descent, so its whole subtree keeps its sorting, even children
    // that are active themselves.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (engine::Renderer* renderer : object.GetComponents<engine::Renderer>()) {
        renderer->SetSortingLayerID(layer);
        renderer->SetSortingOrder(order);
    }
    const engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        // Every level gets the same layer and order; depth in the hierarchy adds nothing.
        SortBelow(transform.GetChild(i).GetGameObject(), layer, order);
    }
}

}  // namespace

void SetSortingLayer::Start() {
    // By the layer's name at that index, then that name's id.
    const std::string_view name = engine::SortingLayer::IDToName(static_cast<int>(_sortingLayer));
    SortBelow(GetGameObject(), engine::SortingLayer::NameToID(name), _orderInLayer);
}

// Stencil

void SetStencilInfo(engine::Renderer& renderer, int reference, CompareFunction compare,
                    std::string_view compareProperty) {
    engine::MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    block.SetInt(ShaderIDs::StencilRefValue, reference);
    // With BlackoutStencil's values the block gets reference 10 and Equal, so a pixel passes where
    // the stencil holds 10 and is rejected where it holds 0. The property name is a parameter
    // because materials name their comparison differently.
    block.SetInt(compareProperty, static_cast<int>(compare));
    renderer.SetPropertyBlock(block);
}

}  // namespace skyrend::presentation
