// `velmo params --long`: the parameter reference a host programmer reads.
#include "console_fixture.h"

#include "velmo/protocol/params.h"

namespace velmo::console {
namespace {

TEST_F(Console, ReferenceGivesUnitAndMeaning) {
    EXPECT_EQ(Velmo({"params", "--long", "tgpos"}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "tgpos (tgp)  address 7, signed 32-bit, per axis\n"
              "    target of the next point-to-point move, taken when mov is written\n"
              "    unit: counts\n");
    EXPECT_EQ(Velmo({"params", "-l", "delayout"}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "delayout (dlo)  address 704, 16-bit command/flag, read-only, global\n"
              "    0 while the delay of delayus runs, 1 once it has passed\n"
              "    unit: flag\n");
    // An entry the controller's description does not explain says so.
    EXPECT_EQ(Velmo({"params", "--long", "hmposs"}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "hmposs (hps)  address 74, signed 32-bit, per axis\n"
              "    not described for this controller: the word is stored and read back, its effect on the machine is "
              "not known\n");
    EXPECT_EQ(Velmo({"params", "--long", "zzz"}), kExitFailed);
    EXPECT_EQ(m_err.str(), "velmo params: no parameter matches \"zzz\"\n");
}

TEST_F(Console, ReferenceCoversEveryEntryThenTheJobs) {
    EXPECT_EQ(Velmo({"params", "--long"}), kExitOk);
    const std::string all = "\n" + m_out.str();
    for (const NamedParam &param : kNamedParams) {
        EXPECT_NE(all.find("\n" + std::string(param.name) + " ("), std::string::npos) << param.name;
    }
    EXPECT_EQ(all.find("\ntgvel (tgv)"), 0u);
    EXPECT_LT(all.find("delayout (dlo)"), all.find("Common jobs."));
    EXPECT_NE(all.find("\nMove an axis and wait for it\n"), std::string::npos);
}

// Every command line the jobs show is one the library takes: a reference
// that drifts from the dictionary or the language fails here.
TEST_F(Console, EveryJobLineIsAccepted) {
    ASSERT_EQ(Velmo({"params", "--long"}), kExitOk);
    const std::string all = m_out.str();
    std::istringstream jobs(all.substr(all.find("Common jobs.")));
    std::string row;
    int lines = 0;
    while (std::getline(jobs, row)) {
        if (row.rfind("    ", 0) != 0) continue;
        const std::string line = row.substr(4, row.find("  ", 4) - 4);
        if (line.empty() || line[0] == ' ') continue;
        ++lines;
        EXPECT_EQ(Velmo({"exec", line}), kExitOk) << line << ": " << m_out.str();
    }
    EXPECT_GE(lines, 30);
}

// A meaning always comes with its unit, and an unknown one with none.
TEST(ParameterTable, MeaningAndUnitGoTogether) {
    for (const NamedParam &param : kNamedParams) {
        EXPECT_EQ(param.meaning.empty(), param.unit.empty()) << param.name;
    }
}

}  // namespace
}  // namespace velmo::console
