#include "skyrend/composition/LocalizationInstaller.h"

#include <string>

#include "engine/Application.h"
#include "engine/Console.h"
#include "foundation/di/ContainerRef.h"
#include "foundation/di/IContainer.h"

namespace skyrend::app {

void LocalizationInstaller::InstallBindings(zarvo::IContainer& container) {
    // A second install (a rebuilt context) keeps the first package: the scope binds it by address.
    if (_package) {
        container.Bind<localization::ILocalizationPackage>().AsSingle(zarvo::Unowned(*_package));
        return;
    }
    _package = std::make_unique<localization::LocalizationPackage>();
    const auto folder = engine::Application::ContentPath() / Folder;
    const localization::LoadStatus status = _package->LoadFolder(folder);
    for (const localization::DroppedLine& line : status.Dropped) {
        engine::Console::LogWarning("LocalizationInstaller: dropped line " + line.Origin + ":" +
                                    std::to_string(line.Line) + ": " +
                                    std::string(localization::to_string(line.Error)));
    }
    if (!status.Ok()) {
        // The languages read before the failure stay usable.
        engine::Console::LogError("LocalizationInstaller: cannot load " + status.Origin +
                                  (status.Line > 0 ? ":" + std::to_string(status.Line) : std::string()) +
                                  ": " + std::string(localization::to_string(status.Error)));
    }
    if (_package->GetLanguages().empty()) {
        engine::Console::LogError("LocalizationInstaller: no language in " + folder.string() +
                                  "; texts show their term keys");
    }
    _package->SetCurrentLanguage(DefaultLanguage);
    _scope.emplace(*_package);
    // The developer console's language switch steps through its languages.
    container.Bind<localization::ILocalizationPackage>().AsSingle(zarvo::Unowned(*_package));
}

}  // namespace skyrend::app
