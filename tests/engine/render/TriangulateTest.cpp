/*
 * Runs eng::TriangulatePolygon over a table of outlines and checks the returned index triples
 * against the outline itself. Cases() builds the table from literal shapes and the generators,
 * some also reversed so that both windings are covered. The parameterised test compares signed
 * triangle areas with eng::PolygonSignedArea. Two plain tests take outlines that have no area or
 * cross themselves.
 */
#include "engine/render/Triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct PolygonCase {
    std::string name;
    std::vector<glm::vec2> outline;
    // A simple polygon of n corners, none of them repeated or collinear, always splits into n - 2
    // triangles: 6 corners of the L give 4.
    std::size_t expectedTriangles;  // 0: do not check the count
};

// Corners alternate between radius 5 and 2 at growing angles, so the outline runs
// counter-clockwise. Six spikes make 12 corners and 10 triangles.
std::vector<glm::vec2> Star(int spikes) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < spikes * 2; ++i) {
        const float angle = 3.14159265f * static_cast<float>(i) / static_cast<float>(spikes);
        const float radius = i % 2 == 0 ? 5.0f : 2.0f;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

std::vector<glm::vec2> Comb() {  // teeth pointing up
    std::vector<glm::vec2> points{{0, 0}, {9, 0}};
    for (int tooth = 4; tooth >= 0; --tooth) {
        const float x = static_cast<float>(tooth) * 2.0f;
        points.push_back({x + 1, 4});
        points.push_back({x, 4});
        // The last tooth has no valley to its left: from (0, 4) the outline closes straight down
        // to (0, 0). The valley floors all lie on y = 1, so corners of different teeth are
        // collinear.
        if (tooth > 0) {
            points.push_back({x, 1});
            points.push_back({x - 1, 1});
        }
    }
    return points;
}

std::vector<glm::vec2> Reversed(std::vector<glm::vec2> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

std::vector<PolygonCase> Cases() {
    const std::vector<glm::vec2> lShape{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    const std::vector<glm::vec2> withCollinear{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1, 2}, {1, 1}, {0, 1}};
    // Holds a doubled corner at (2, 0) and a last point that repeats the first.
    const std::vector<glm::vec2> repeated{{0, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 0}};
    const std::vector<glm::vec2> uShape{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    return {
        {"L counter-clockwise", lShape, 4},
        {"L clockwise", Reversed(lShape), 4},
        {"star", Star(6), 10},
        {"star clockwise", Reversed(Star(7)), 12},
        {"comb", Comb(), 0},
        {"collinear points", withCollinear, 0},
        {"collinear clockwise", Reversed(withCollinear), 0},
        {"repeated points", repeated, 0},
        {"U", uShape, 6},
    };
}

// Signed: positive when a, b, c run counter-clockwise, so (0,0), (1,0), (0,1) gives 0.5.
float TriangleArea(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

class TriangulateCase : public testing::TestWithParam<PolygonCase> {};

TEST_P(TriangulateCase, TrianglesCoverThePolygonExactlyOnce) {
    const PolygonCase& c = GetParam();
    const std::vector<std::uint32_t> indices = eng::TriangulatePolygon(c.outline);
    ASSERT_EQ(indices.size() % 3, 0u);
    const float polygonArea = eng::PolygonSignedArea(c.outline);
    float sum = 0.0f;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        // Must stop the test on failure, since the next line reads the outline at these indices.
        for (std::size_t k = 0; k < 3; ++k) ASSERT_LT(indices[i + k], c.outline.size());
        const float area = TriangleArea(c.outline[indices[i]], c.outline[indices[i + 1]], c.outline[indices[i + 2]]);
        // Every triangle is wound like the polygon and none is flat.
        EXPECT_GT(area * polygonArea, 0.0f) << "triangle " << i / 3;
        sum += area;
    }
    // All areas should share one sign, so an overlapping triangle cannot be cancelled by a
    // negative one and would show up in the sum.
    EXPECT_NEAR(sum, polygonArea, std::abs(polygonArea) * 1e-5f);
    if (c.expectedTriangles) {
        EXPECT_EQ(indices.size() / 3, c.expectedTriangles);
    }
}

INSTANTIATE_TEST_SUITE_P(Polygons, TriangulateCase, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PolygonCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here: "L
                             // counter-clockwise" becomes "L_counter_clockwise".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(Triangulate, TooFewOrFlatOutlinesGiveNothing) {
    EXPECT_TRUE(eng::TriangulatePolygon(std::vector<glm::vec2>{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(eng::TriangulatePolygon(std::vector<glm::vec2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
}

TEST(Triangulate, SelfCrossingOutlineStillEnds) {
    // The first and third edges cross at (1, 1), so no particular area is expected, only that the
    // call returns whole triangles.
    const std::vector<glm::vec2> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}};
    const auto indices = eng::TriangulatePolygon(bowTie);
    EXPECT_EQ(indices.size() % 3, 0u);
}

}  // namespace
