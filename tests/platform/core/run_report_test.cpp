/*
 * Builds a report from values set directly and from a registered contributor, then compares the
 * whole JSON text. Contributors are registered statically rather than per report, so the id must
 * be handed back to stop them adding to later reports.
 */
#include "platform/core/run_report.h"

#include <gtest/gtest.h>

namespace {

TEST(RunReportTest, NestedSectionsAndContributorsLandInOneDocument) {
    int id = engine::RunReport::AddContributor([](engine::ReportWriter& w) {
        engine::ReportWriter& crowd = w.Object("crowd");
        crowd.Set("size", 12);
        crowd.Object("leader").Set("x", 1.5);
        w.Object("crowd").Set("fallen_now", 0);  // the same section, not a second one
    });
    engine::ReportWriter report;
    report.Set("frames", int64_t{3});
    engine::RunReport::Contribute(report);
    // Set after Contribute, so the expected text also pins keys to insertion order.
    report.Set("errors", std::vector<std::string>{"a"});
    engine::RunReport::RemoveContributor(id);
    EXPECT_EQ(report.Dump(-1), R"({"frames":3,"crowd":{"size":12,"leader":{"x":1.5},"fallen_now":0},"errors":["a"]})");
    engine::ReportWriter empty;
    engine::RunReport::Contribute(empty);
    EXPECT_EQ(empty.Dump(-1), "{}");  // the removed contributor adds nothing
}

}  // namespace
