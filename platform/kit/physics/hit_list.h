#pragma once

#include "platform/kit/physics/contact.h"

#include <memory>
#include <span>
#include <vector>

namespace kit {

/// One collider met by a query. For casts `Distance` runs along the ray from its origin, `Point` is where the ray
/// enters and `Normal` the surface normal there; for overlaps `Distance` is 0 and `Point` and `Normal` describe
/// the contact from the query circle to the collider.
struct QueryHit {
    ColliderRef2D Collider;
    FPVector2 Point;
    FPVector2 Normal;
    FP Distance;
};

/// The hits of one query, in a buffer borrowed from the scene's pool and handed back when the list is destroyed,
/// so that queries allocate nothing once warm and may nest. A list must not outlive its scene.
class HitList {
public:
    using Buffer = std::vector<QueryHit>;
    using Pool = std::vector<std::unique_ptr<Buffer>>;

    HitList() = default;
    HitList(std::unique_ptr<Buffer> buffer, Pool* pool) : buffer_(std::move(buffer)), pool_(pool) {}
    HitList(HitList&&) noexcept = default;
    HitList& operator=(HitList&& other) noexcept {
        if (this != &other) {
            Release();
            buffer_ = std::move(other.buffer_);
            pool_ = other.pool_;
        }
        return *this;
    }
    HitList(const HitList&) = delete;
    HitList& operator=(const HitList&) = delete;
    ~HitList() { Release(); }

    [[nodiscard]] std::span<const QueryHit> Hits() const {
        return buffer_ ? std::span<const QueryHit>(*buffer_) : std::span<const QueryHit>();
    }
    [[nodiscard]] std::size_t Size() const { return Hits().size(); }
    [[nodiscard]] bool Empty() const { return Hits().empty(); }
    [[nodiscard]] const QueryHit& operator[](std::size_t i) const { return Hits()[i]; }
    [[nodiscard]] auto begin() const { return Hits().begin(); }
    [[nodiscard]] auto end() const { return Hits().end(); }

private:
    void Release() {
        if (buffer_ && pool_ != nullptr) {
            buffer_->clear();
            pool_->push_back(std::move(buffer_));
        }
        buffer_.reset();
    }

    std::unique_ptr<Buffer> buffer_;
    Pool* pool_ = nullptr;
};

} // namespace kit
