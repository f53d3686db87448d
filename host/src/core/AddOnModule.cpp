// host/src/core/AddOnModule.cpp - loading an add-on module and calling its entry points.
//
// The host's order: GetExportedFuncAddrs, SetImportedFuncAddrs, CheckEnvironment,
// RegisterInterface, Initialize (with a fresh token), and FreeData at unload. The function table
// handed over lives as long as the module, at the size the add-on's declared version asks for.
#include "Host.h"
#include "ResourceModule.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <random>

namespace StandIn {

namespace {

// Opens an add-on module and takes it through its entry points, from binding to unload. Load reads
// the resources and opens the library; Start then runs Bind, CheckEnvironment, RegisterInterface
// and Initialize, and stops at the first that fails. The path, resource module, main version and
// token go into the shared Host() state, where the table functions find them. This vector holds
// the table whose raw address the add-on receives, so it must not be resized or replaced while the
// add-on can still call through it.
std::vector<void*> currentTable;

// The capacity bounds the scan, so a text that fills its whole array without a closing zero is not
// read past the end.
std::string FromUnits(const GS::UniChar* units, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && units[n] != 0)
        ++n;
    return ToUtf8(std::u16string(units, n));
}

}  // namespace

AddOn::AddOn() = default;

AddOn::~AddOn()
{
    Unload();
}

bool AddOn::Load(const std::string& file, std::string* error)
{
    // An absolute path: dlopen searches the library path for a bare name.
    std::error_code ignored;
    const std::string path = std::filesystem::absolute(file, ignored).string();
    ResourceModule resources;
    // Resources come first because dlopen already runs the module's static constructors; a
    // malformed section is refused before that, with nothing to undo.
    if (!ReadModuleResources(path, &resources, error))
        return false;
    // RTLD_NOW makes an unresolved function fail here instead of at its first call, and RTLD_LOCAL
    // keeps the module's symbols from serving libraries loaded later.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        *error = std::string("cannot load add-on: ") + dlerror();
        return false;
    }
    path_ = path;
    resModule_ = RegisterResourceModule(std::move(resources));
    HostState& host = Host();
    host.addOnPath = path;
    host.resModule = resModule_;
    return true;
}

// Needs a successful Load. With handTable false it stops once the add-on's record is read and
// checked, and no table is handed over.
bool AddOn::Bind(std::string* error, bool handTable)
{
    auto getExported =
        reinterpret_cast<APIGetExportedFuncAddrsProc>(dlsym(library_, "GetExportedFuncAddrs"));
    auto setImported =
        reinterpret_cast<APISetImportedFuncAddrsProc>(dlsym(library_, "SetImportedFuncAddrs"));
    if (getExported == nullptr || setImported == nullptr) {
        *error = "the module exports no GetExportedFuncAddrs/SetImportedFuncAddrs";
        return false;
    }
    // The add-on zero-fills the record itself; garbage here shows whether it does.
    std::memset(&exported_, 0xA5, sizeof(exported_));
    getExported(&exported_);
    if (HostTableSize(exported_.interfaceVersion) == 0) {
        *error = "the add-on declares interface version " +
                 std::to_string(exported_.interfaceVersion) + ", which this host does not serve";
        return false;
    }
    // Integer division keeps the main version: 22000 gives 22.
    Host().mainVersion = Int32(exported_.hostVersion / 1000);
    if (!handTable)
        return true;
    // Slots are blanked while the table is built, so BlankSlot has to be called before this point.
    currentTable = BuildFunctionTable(exported_.interfaceVersion);
    setImported(currentTable.data());
    return true;
}

// The add-on gets a pointer to envir_ and can fill in addOnInfo, which Name and Description read
// afterwards. A missing entry point counts as a refusal.
Int32 AddOn::CheckEnvironment()
{
    std::memset(&envir_, 0, sizeof(envir_));
    const HostState& host = Host();
    envir_.serverApplication = host.environment.applicationId;
    // One byte less than the array is copied, so the zero from the memset always ends the text.
    std::strncpy(envir_.serverInfo.variantCode, host.environment.variant.c_str(),
                 sizeof(envir_.serverInfo.variantCode) - 1);
    envir_.serverInfo.mainVersion = host.mainVersion;
    return exported_.checkEnvironment ? exported_.checkEnvironment(&envir_) : APIAddon_DontRegister;
}

GSErrCode AddOn::RegisterInterface()
{
    return exported_.registerInterface ? exported_.registerInterface() : APIERR_GENERAL;
}

GSErrCode AddOn::Initialize()
{
    if (exported_.initialize == nullptr)
        return APIERR_GENERAL;
    std::random_device seed;
    HostState& host = Host();
    // Two draws form the high and low halves of the token. Zero is drawn again because it stands
    // for a call made before Initialize.
    do {
        host.token = (API_Token(seed()) << 32) | API_Token(seed());
    } while (host.token == 0);
    // Set before the call, so an Initialize that returns an error is still followed by FreeData in
    // Unload.
    initialized_ = true;
    const GSErrCode err = exported_.initialize(host.token);
    // Set after the call, so the add-on may still use token 0 inside Initialize; from here on only
    // the drawn token passes.
    host.initialized = true;
    return err;
}

GSErrCode AddOn::FreeData()
{
    freed_ = true;
    return exported_.freeData ? exported_.freeData() : APIERR_GENERAL;
}

// FreeData has to run while the library is still open. The table is cleared after dlclose, since
// static destructors in the module may still call through it. A second call returns at once, which
// lets the destructor follow an explicit Unload.
void AddOn::Unload()
{
    if (library_ == nullptr)
        return;
    if (initialized_ && !freed_)
        FreeData();
    dlclose(library_);
    library_ = nullptr;
    UnregisterResourceModule(resModule_);
    resModule_ = InvalidResModule;
    // Drops the handler pointers kept in the host state, which point into the library just closed.
    ResetHost();
    currentTable.clear();
}

// A failure leaves the library open until Unload or the destructor. If Initialize was not reached,
// FreeData is not called then.
bool AddOn::Start(std::string* error)
{
    if (!Bind(error))
        return false;
    const Int32 type = CheckEnvironment();
    if (type == APIAddon_DontRegister) {
        *error = "the add-on refused to load into application " +
                 std::to_string(Host().environment.applicationId);
        return false;
    }
    if (const GSErrCode err = RegisterInterface(); err != NoError) {
        *error = "RegisterInterface failed with error " + std::to_string(err);
        return false;
    }
    if (const GSErrCode err = Initialize(); err != NoError) {
        *error = "Initialize failed with error " + std::to_string(err);
        return false;
    }
    return true;
}

API_Token AddOn::Token() const
{
    return Host().initialized ? Host().token : 0;
}

std::string AddOn::Name() const
{
    return FromUnits(envir_.addOnInfo.name, 256);
}

std::string AddOn::Description() const
{
    return FromUnits(envir_.addOnInfo.description, 256);
}

}  // namespace StandIn
