/*
 * Checks two pure helpers that decide how web content is rendered. parse_acceleration_override
 * maps an override string to an Acceleration value. renders_in_software uses GraphicsFacts to
 * decide whether rendering falls back to software: the LIBGL_ALWAYS_SOFTWARE text, the
 * GALLIUM_DRIVER text and whether a GPU device exists.
 */
#include <gtest/gtest.h>

#include "shell/window/rendering_policy.h"

namespace velto::shell {
namespace {

TEST(RenderingPolicy, OverrideValues) {
  // An empty override means Auto, the same as "auto".
  EXPECT_EQ(parse_acceleration_override(""), Acceleration::Auto);
  EXPECT_EQ(parse_acceleration_override("auto"), Acceleration::Auto);
  EXPECT_EQ(parse_acceleration_override("always"), Acceleration::Always);
  EXPECT_EQ(parse_acceleration_override("never"), Acceleration::Never);
  // Matching is exact and case-sensitive: capitals, synonyms and trailing spaces give nullopt, not
  // a default.
  for (const char* unknown : {"Never", "off", "0", "never ", "yes"}) {
    EXPECT_EQ(parse_acceleration_override(unknown), std::nullopt) << unknown;
  }
}

TEST(RenderingPolicy, SoftwareRendering) {
  struct Case {
    GraphicsFacts facts;
    bool software;
  };
  // In these rows, "1" and "true" force software while "0" does not, and llvmpipe, softpipe and
  // swrast count as software drivers. A hardware driver name such as iris still gives software
  // when no GPU device exists.
  const Case cases[] = {
      {{"", "", true}, false},           // a GPU and no hints: hardware
      {{"", "", false}, true},           // no GPU device: software or no GL at all
      {{"1", "", true}, true},           // Mesa told to render in software
      {{"true", "", true}, true},
      {{"0", "", true}, false},
      {{"", "llvmpipe", true}, true},
      {{"", "softpipe", true}, true},
      {{"", "swrast", true}, true},
      {{"", "iris", true}, false},
      {{"", "iris", false}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(renders_in_software(c.facts), c.software)
        << "LIBGL_ALWAYS_SOFTWARE=" << c.facts.libgl_always_software
        << " GALLIUM_DRIVER=" << c.facts.gallium_driver << " gpu=" << c.facts.has_gpu_device;
  }
}

}  // namespace
}  // namespace velto::shell
