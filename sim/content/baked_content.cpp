/*
 * Turns baked JSON text into a BakedContent and writes content entries back as such text. Reading
 * first creates the assets, then sorts them and settles duplicate GUIDs, then registers the rest,
 * and only after that reads fields, so that a field may refer to an asset that stands later in the
 * file. Validation comes last. Writing sorts by the same GUID order, which both the binary search
 * in Find and the polygon ids of the writer rest on.
 */
#include "sim/content/baked_content.h"

#include "platform/kit/assets/map.h"
#include "platform/kit/atomic_file.h"
#include "platform/kit/fields/field_context.h"
#include "platform/kit/log.h"
#include "sim/content/asset_classes.h"
#include "sim/content/content_validation.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace sim {

namespace {

// 256 shifted left by 20 is 268,435,456 bytes, or 256 MiB; a file of exactly that size still
// passes.
constexpr std::size_t MaxBakedBytes = std::size_t{256} << 20;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw kit::FieldError(file.string(), "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > MaxBakedBytes) throw kit::FieldError(file.string(), "", "is too large");
    return text.str();
}

// Reads a required text member. The step puts the key into the context while it is checked, and
// the last line relies on Fail not returning, since it dereferences the value.
std::string Member(const boost::json::object& entry, std::string_view key, ReadContext& context) {
    ReadContext::Step step(context, key);
    const auto* value = entry.if_contains(key);
    if (value == nullptr || !value->is_string()) context.Fail("expected text");
    return std::string(value->get_string());
}

// An asset between its creation and the reading of its fields. The entry points into the parsed
// JSON, which must outlive it, and the index is the place in the file's list, kept so that errors
// raised after sorting still point there.
struct PendingAsset {
    const AssetClass* assetClass;
    std::shared_ptr<kit::Asset> asset;
    const boost::json::object* entry;
    std::size_t index;
};

} // namespace

BakedContent::BakedContent() : registry_(std::make_unique<kit::AssetRegistry>()) {}
BakedContent::BakedContent(BakedContent&&) noexcept = default;
BakedContent& BakedContent::operator=(BakedContent&&) noexcept = default;
BakedContent::~BakedContent() = default;

// Needs assets_ sorted by GUID. The search stops at the first GUID not less than the key, hence
// the equality test: among "a" and "c", a search for "b" lands on "c" and gives null. The content
// keeps ownership of the asset.
kit::Asset* BakedContent::Find(std::string_view guid) const {
    auto found = std::lower_bound(assets_.begin(), assets_.end(), guid,
                                  [](const auto& asset, std::string_view key) { return asset->Guid() < key; });
    return found != assets_.end() && (*found)->Guid() == guid ? found->get() : nullptr;
}

// Null means either an unknown GUID or an asset whose entry had no client object.
const boost::json::object* BakedContent::ClientData(std::string_view guid) const {
    auto found = client_.find(guid);
    return found == client_.end() ? nullptr : &found->second;
}

bool IsValidGuid(std::string_view guid) {
    // Also refuses an empty GUID, as nothing is found in it either.
    if (guid.find_first_not_of(" \t\r\n") == std::string_view::npos) return false;
    if (guid == "00000000-0000-0000-0000-000000000000") return false;
    // Where char is signed, a byte such as 0xC3 would be -61 and pass the test without the cast;
    // with it, the value is 195 and fails.
    return std::all_of(guid.begin(), guid.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

BakedContent LoadBakedContent(const std::filesystem::path& dir) {
    return LoadBakedContent(dir, {});
}

BakedContent LoadBakedContent(const std::filesystem::path& dir, const BakedLoadOptions& options) {
    const auto file = dir / BakedAssetsFile;
    return ParseBakedContent(ReadText(file), file.string(), options);
}

BakedContent ParseBakedContent(std::string_view text, const std::string& file, const BakedLoadOptions& options) {
    ReadContext context(file, ContentForm::Baked);
    boost::json::value json;
    try {
        json = boost::json::parse(text);
    } catch (const std::exception& error) {
        context.Fail(std::string("is not JSON: ") + error.what());
    }
    const auto* assets = json.is_object() ? json.get_object().if_contains("assets") : nullptr;
    if (assets == nullptr || !assets->is_array()) context.Fail("has no list of assets");

    ReadContext::Step inAssets(context, "assets");
    std::vector<PendingAsset> pending;
    for (std::size_t i = 0; i < assets->get_array().size(); ++i) {
        ReadContext::Step step(context, std::to_string(i));
        const auto& value = assets->get_array()[i];
        if (!value.is_object()) context.Fail("expected an asset");
        const auto& entry = value.get_object();
        const std::string className = Member(entry, "class", context);
        const std::string guid = Member(entry, "guid", context);
        const auto* name = entry.if_contains("name");
        const AssetClass* assetClass = FindAssetClass(className);
        if (assetClass == nullptr) context.Fail("unknown asset class \"" + className + "\"");
        // Unlike the class and the GUID, a missing name is no error.
        std::string assetName = name != nullptr && name->is_string() ? std::string(name->get_string()) : "";
        if (!IsValidGuid(guid)) {
            // With a leaveOut callback a bad GUID is reported and only this asset is skipped;
            // without one the whole load fails.
            if (!options.leaveOut) context.Fail("invalid GUID \"" + guid + "\"");
            options.leaveOut(kit::Format("Asset '{0}' does not have a valid guid '{1}'. Asset guids have to be a "
                                         "non-zero length string which only contains ASCII characters. Asset '{0}' "
                                         "will not be loaded.",
                                         assetName, guid));
            continue;
        }
        pending.push_back({assetClass, assetClass->create(guid, std::move(assetName)), &entry, i});
    }
    // The sort is not stable, so the index breaks ties and keeps assets of equal GUID in file
    // order. That makes the second of a run the first repeated use, which the error below points
    // to.
    std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
        return a.asset->Guid() != b.asset->Guid() ? a.asset->Guid() < b.asset->Guid() : a.index < b.index;
    });
    std::vector<PendingAsset> unique;
    // Walks runs of equal GUIDs, from i up to but not including end. For a, b, b, c the runs have
    // lengths 1, 2 and 1: a and c are kept, and both b are left out, not just the second.
    for (std::size_t i = 0; i < pending.size();) {
        std::size_t end = i + 1;
        while (end < pending.size() && pending[end].asset->Guid() == pending[i].asset->Guid()) ++end;
        if (end - i > 1) {
            if (!options.leaveOut) {
                ReadContext::Step step(context, std::to_string(pending[i + 1].index));
                context.Fail("GUID \"" + pending[i].asset->Guid() + "\" is used twice");
            }
            std::string names;
            // The separator carries the inner quotes, and the message supplies the outer ones: the
            // names X and Y read as 'X', 'Y'.
            for (std::size_t k = i; k < end; ++k) names += (k > i ? "', '" : "") + pending[k].asset->Name();
            options.leaveOut(kit::Format(
                "Assets '{0}' share the same guid '{1}', this is not allowed. Assets '{0}' will not be loaded.", names,
                pending[i].asset->Guid()));
        } else {
            unique.push_back(std::move(pending[i]));
        }
        i = end;
    }
    pending = std::move(unique);

    BakedContent content;
    // Adds the assets in GUID order, which Find needs, and before any field is read, because the
    // polygon lookup below searches this content.
    for (const auto& asset : pending) {
        content.registry_->Add(asset.asset);
        content.assets_.push_back(asset.asset);
    }
    // Baked fields name a polygon by GUID, and this turns it into the asset's id. The function
    // refers to two locals, so it may be called only while this load runs.
    context.polygonId = [&content, &context](std::string_view guid) {
        auto* polygon = content.Find<kit::PolygonAsset>(guid);
        if (polygon == nullptr) context.Fail("no polygon has the GUID \"" + std::string(guid) + "\"");
        return polygon->Id();
    };
    for (const auto& asset : pending) {
        ReadContext::Step step(context, std::to_string(asset.index));
        if (const auto* fields = asset.entry->if_contains("fields")) {
            ReadContext::Step inFields(context, "fields");
            asset.assetClass->fields->Read(asset.assetClass->object(*asset.asset), *fields, context);
        }
        // Runs after the fields are read, since it computes from them; a value it refuses becomes
        // a failure at this asset's place in the file.
        if (asset.assetClass->finish) {
            try {
                asset.assetClass->finish(*asset.asset, ContentForm::Baked);
            } catch (const std::invalid_argument& error) {
                context.Fail(error.what());
            }
        }
        // The object is copied into the content, so it outlives the parsed JSON. A client member
        // of another type is ignored.
        if (const auto* client = asset.entry->if_contains("client"); client != nullptr && client->is_object())
            content.client_.emplace(asset.asset->Guid(), client->get_object());
    }
    ValidateContent(content, file);
    return content;
}

void SortByGuid(std::vector<ContentEntry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.asset->Guid() < b.asset->Guid(); });
}

std::string WriteBakedText(std::vector<ContentEntry> entries) {
    SortByGuid(entries);
    // After sorting, equal GUIDs are neighbours, so comparing each entry with the one before finds
    // every duplicate.
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].asset->Guid() == entries[i - 1].asset->Guid())
            throw std::invalid_argument("GUID \"" + entries[i].asset->Guid() + "\" is used twice");
    WriteContext context;
    // Takes a polygon's id as its place in the sorted entries, counted from 1: id 1 is entries[0],
    // while 0 or an id above the count gives empty text. The ids must therefore have been given in
    // GUID order over this same set of entries.
    context.polygonGuid = [&entries](std::int32_t id) -> std::string {
        if (id < 1 || static_cast<std::size_t>(id) > entries.size()) return {};
        return entries[static_cast<std::size_t>(id - 1)].asset->Guid();
    };
    std::string text = "{\"assets\":[\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const AssetClass* assetClass = ClassOf(*entry.asset);
        if (assetClass == nullptr)
            throw std::invalid_argument("asset \"" + entry.asset->Guid() + "\" is of no content class");
        boost::json::object json;
        json["class"] = assetClass->name;
        json["guid"] = entry.asset->Guid();
        json["name"] = entry.asset->Name();
        json["fields"] = assetClass->fields->Write(assetClass->object(*entry.asset), context);
        if (entry.client) json["client"] = *entry.client;
        text += boost::json::serialize(json);
        // One asset stands on each line, and the last goes without a comma, as JSON allows none
        // before the closing bracket.
        text += i + 1 < entries.size() ? ",\n" : "\n";
    }
    text += "]}\n";
    return text;
}

void WriteBakedContent(const std::filesystem::path& dir, std::vector<ContentEntry> entries) {
    // The text is complete before the folder is touched, so an exception from a duplicate or an
    // unlisted class leaves an existing file as it was.
    const std::string text = WriteBakedText(std::move(entries));
    const auto file = dir / BakedAssetsFile;
    kit::EnsureFolder(dir);
    std::ifstream old(file, std::ios::binary);
    if (old) {
        std::ostringstream existing;
        existing << old.rdbuf();
        // Equal bytes mean no write, so the file keeps its modification time.
        if (existing.str() == text) return;
    }
    kit::WriteFileAtomically(file, text, 0644);
}

} // namespace sim
