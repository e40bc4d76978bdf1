#pragma once
// Loads the language files of the content's "Localization" folder into the package that every term of
// the catalogue (Loc) reads, and keeps it bound for as long as the project context lives. English, the
// language the terms are written in, is the current language when the folder holds it.

#include <memory>
#include <optional>
#include <string_view>

#include "foundation/di/Installers.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"

namespace skyrend::app {

class LocalizationInstaller : public zarvo::MonoInstaller {
public:
    static constexpr std::string_view Folder = "Localization";
    static constexpr std::string_view DefaultLanguage = "en";

    void InstallBindings(zarvo::IContainer& container) override;

private:
    // Held apart so that the texts the scope hands out never move with this component.
    std::unique_ptr<localization::LocalizationPackage> _package;
    std::optional<Loc::PackageScope> _scope;
};

}  // namespace skyrend::app
