/*
 * Checks how the math types are written to and read from JSON, both as fields of a record and on
 * their own. Writing turns each value into an object with named members. Reading works on top of
 * existing values, so a member that is absent or unusable leaves the current one in place. Floats
 * and matrices must survive the trip through text bit for bit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "platform/scene/Bounds.h"
#include "platform/scene/Color.h"
#include "platform/scene/Color32.h"
#include "platform/scene/Matrix4x4.h"
#include "platform/scene/Quaternion.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/scene/Vector4.h"

using namespace platform;

namespace {

// Most defaults are neither zero nor alike, so a reading test can see which members were kept.
struct Placement {
    Vector2 size{0.5f, 2.0f};
    Vector3 pos{1.0f, 0.1f, -2.5f};
    Vector4 extra{0, 0, 0, 1};
    Quaternion rot;
    Color tint = Color::white();
    Color32 bytes{1, 2, 3, 255};
    Rect area{0, 0, 720, 480};
    // Built from centre and size, but stored and written as extents: size 2 becomes extents 1.
    Bounds box{{0, 0, 0}, {2, 2, 2}};
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(size), PJ_FIELD(pos),  PJ_FIELD(extra), PJ_FIELD(rot),
                                                  PJ_FIELD(tint), PJ_FIELD(bytes), PJ_FIELD(area), PJ_FIELD(box)};
};

TEST(MathJson, RecordFieldsWriteAsNamedMembers) {
    // Members appear in the order of jsonFields. Floats use the short form, 0.1 rather than the
    // digits of its double value, and always show a decimal point; colour bytes are whole numbers.
    EXPECT_EQ(json::toJson(Placement{}),
              R"({"size":{"x":0.5,"y":2.0},"pos":{"x":1.0,"y":0.1,"z":-2.5},"extra":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
              R"("rot":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"tint":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},)"
              R"("bytes":{"r":1,"g":2,"b":3,"a":255},"area":{"x":0.0,"y":0.0,"width":720.0,"height":480.0},)"
              R"("box":{"center":{"x":0.0,"y":0.0,"z":0.0},"extents":{"x":1.0,"y":1.0,"z":1.0}}})");
}

TEST(MathJson, ReadingKeepsWhatIsMissingOrUnreadable) {
    auto rec = json::fromJson<Placement>(
        R"({"pos":{"x":7,"z":"bad"},"size":[1,2],"tint":{"g":0.25},"bytes":{"r":300,"g":9},)"
        R"("area":{"width":10.5},"rot":{"x":0,"y":0.70710677,"z":0,"w":0.70710677},"box":{"center":{"y":4}}})");
    ASSERT_TRUE(rec.has_value());
    EXPECT_TRUE(rec->pos == Vector3(7.0f, 0.1f, -2.5f));    // y missing, z of the wrong kind
    EXPECT_TRUE(rec->size == Vector2(0.5f, 2.0f));          // an array is not a vector
    EXPECT_TRUE(rec->tint == Color(1, 0.25f, 1, 1));
    EXPECT_TRUE(rec->bytes == Color32(1, 9, 3, 255));       // 300 does not fit a byte
    EXPECT_TRUE(rec->area == Rect(0, 0, 10.5f, 480));
    // 0.70710677 is the sine and cosine of 45 degrees, half of the 90 degree turn.
    EXPECT_TRUE(rec->rot == Quaternion::euler(0, 90, 0));
    EXPECT_TRUE(rec->box.center == Vector3(0, 4, 0));

    Vector3 v{1, 2, 3};
    // A number cannot be read as a vector: the call reports false and leaves the target as it was.
    EXPECT_FALSE(json::readInto(json::Value(5), v));
    EXPECT_TRUE(v == Vector3(1, 2, 3));
}

TEST(MathJson, ValuesRoundTripExactly) {
    const Vector3 v{0.1f, -1e-05f, 123456.7f};
    Vector3 back;
    ASSERT_TRUE(json::readInto(*json::parse(json::dumpCompact(json::toValue(v))), back));
    // Compared exactly, without a tolerance, so the text must carry enough digits to restore the
    // same float.
    EXPECT_EQ(back.x, v.x);
    EXPECT_EQ(back.y, v.y);
    EXPECT_EQ(back.z, v.z);

    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::euler(10, 20, 30), {1, 2, 3});
    Matrix4x4 mBack;
    json::Value doc = json::toValue(m);
    EXPECT_EQ(doc["e03"].get<double>(), 1.0);  // translation x sits in row 0, column 3
    ASSERT_TRUE(json::readInto(*json::parse(json::dumpCompact(doc)), mBack));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(mBack.m[i], m.m[i]);
}

}  // namespace
