/*
 * Turns the "assets" list of an authored document into asset objects ready for their fields to be
 * filled in. For each entry it reads the class, GUID and name, checks them, creates the object
 * through its class and then sorts the remaining members into ordinary fields and client data.
 * Errors go to the document's Fail with a path such as "/assets/2/guid", and the code after each
 * such call relies on Fail not returning.
 */
#include "content/bake/assets/authored_asset.h"

#include "sim/content/baked_content.h"

namespace bake {

namespace {

std::string Text(const AuthoredDocument& document, const boost::json::object& entry, std::string_view key,
                 const std::string& place, bool required) {
    const auto* value = entry.if_contains(key);
    // A key set to null counts as missing. Empty text does not: it passes even for a required key
    // and is left for the caller to judge.
    if (value == nullptr || value->is_null()) {
        if (required) document.Fail(place, "an asset needs a " + std::string(key));
        return {};
    }
    if (!value->is_string()) document.Fail(place + "/" + std::string(key), "expected text");
    return std::string(value->get_string());
}

/// Class names that differ from `name` only in case, or start alike: a hint for a misspelt class.
std::string Suggestions(std::string_view name) {
    std::string hint;
    const auto lower = [](std::string_view text) {
        std::string result(text);
        // The cast matters because std::tolower is undefined for negative values other than EOF,
        // which a signed char can hold.
        for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return result;
    };
    const std::string wanted = lower(name);
    for (const auto& assetClass : sim::AssetClasses()) {
        const std::string candidate = lower(assetClass.name);
        // The shared start is four letters: "statik" finds StaticColliderBakedData through "stat".
        // A shorter name has to match as a whole, or it would bring up too many classes.
        if (candidate == wanted || (wanted.size() >= 4 && candidate.starts_with(wanted.substr(0, 4))))
            hint += (hint.empty() ? " (did you mean " : ", ") + assetClass.name;
    }
    // The hint begins with a space because it is appended straight after the quoted class name;
    // without a match it adds nothing.
    return hint.empty() ? hint : hint + "?)";
}

} // namespace

bool IsAssetFile(const AuthoredDocument& document) {
    return document.Root().is_object() && document.Root().get_object().contains("assets");
}

// Call this only when IsAssetFile holds, as the root is taken to be a map with "assets" without a
// check. A null list gives no assets, and the result keeps the order of the list.
std::vector<AuthoredAsset> ReadAssetFile(const AuthoredDocument& document) {
    const auto& list = document.Root().get_object().at("assets");
    if (list.is_null()) return {};
    if (!list.is_array()) document.Fail("/assets", "expected a list of assets");
    std::vector<AuthoredAsset> assets;
    for (std::size_t i = 0; i < list.get_array().size(); ++i) {
        const std::string place = "/assets/" + std::to_string(i);
        const auto& value = list.get_array()[i];
        if (!value.is_object()) document.Fail(place, "expected an asset (a map with class and guid)");
        const auto& entry = value.get_object();
        const std::string className = Text(document, entry, "class", place, true);
        const std::string guid = Text(document, entry, "guid", place, true);
        const std::string name = Text(document, entry, "name", place, false);
        // The lookup is by exact name; a name that differs in case fails here and gets its hint
        // from Suggestions.
        const sim::AssetClass* assetClass = sim::FindAssetClass(className);
        if (assetClass == nullptr)
            document.Fail(place + "/class", "unknown asset class \"" + className + "\"" + Suggestions(className));
        // A collider's index moves whenever its map changes, so only the map bake writes it.
        if (className == "StaticColliderBakedData" || className == "ClientStaticColliderBakedData")
            document.Fail(place + "/class",
                          "a collider's baked data is made by the map: give the collider " +
                              std::string(className == "StaticColliderBakedData" ? "bakedData" : "clientBakedData") +
                              ": " + guid + " in its map file");
        // Checked before the asset is created, so the class's create function gets only a valid
        // GUID.
        if (!sim::IsValidGuid(guid))
            document.Fail(place + "/guid", "invalid GUID \"" + guid + "\": it must be ASCII text, not blank");

        AuthoredAsset asset;
        asset.assetClass = assetClass;
        // An asset with a missing, null or empty name is called by its GUID.
        asset.asset = assetClass->create(guid, name.empty() ? guid : name);
        // Only the address is kept, so the document must outlive the returned assets.
        asset.document = &document;
        asset.place = place;
        for (const auto& member : entry) {
            // These three were consumed above; left in, they would be taken for fields of the
            // asset.
            if (member.key() == "class" || member.key() == "guid" || member.key() == "name") continue;
            if (member.key() == "client") {
                if (member.value().is_null()) continue;
                if (!member.value().is_object()) document.Fail(place + "/client", "expected a map of client data");
                // The raw member only shows that client data is present and is a map; the stored
                // value is what the document gives for the client at the same path.
                asset.client = document.ClientValue(place + "/client").as_object();
                continue;
            }
            asset.fields[member.key()] = member.value();
        }
        assets.push_back(std::move(asset));
    }
    return assets;
}

} // namespace bake
