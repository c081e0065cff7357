#include "platform/common/authority_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/temporary_directory.h"
#include "tests/platform/test_authority.h"

namespace quillmar {
namespace {

namespace fs = std::filesystem;

struct AuthorityFile : testing::Test {
  fs::path fileWith(const std::string& text) const {
    std::ofstream(path) << text;
    return path;
  }

  const TemporaryDirectory directory;
  const fs::path path = directory.path() / "ca.pem";
  const std::string certificate = TestAuthority().certificate();
  const std::string broken =
      "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n";
};

TEST_F(AuthorityFile, with_a_certificate_is_fine_whatever_else_is_in_it) {
  EXPECT_EQ(problemWithAuthorities(fileWith(certificate)), std::nullopt);
  EXPECT_EQ(problemWithAuthorities(fileWith("Ours:\n" + certificate + "\n# and\n" + certificate)),
            std::nullopt);
}

TEST_F(AuthorityFile, that_nobody_named_is_none_to_complain_of) {
  EXPECT_EQ(problemWithAuthorities({}), std::nullopt);
}

TEST_F(AuthorityFile, that_is_absent_or_no_file_is_said_as_that) {
  EXPECT_EQ(problemWithAuthorities(path),
            "The certificate file " + path.string() + " can't be read: No such file or directory.");
  EXPECT_EQ(problemWithAuthorities(directory.path()),
            "The certificate file " + directory.path().string() + " can't be read: Is a directory.");
}

TEST_F(AuthorityFile, without_a_usable_certificate_is_said_as_that) {
  for (const std::string& text :
       {std::string(), std::string("\n"), std::string("hello"), std::string("\0\xff", 2), broken,
        certificate + broken, certificate.substr(0, certificate.size() / 2),
        std::string("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n")}) {
    EXPECT_EQ(problemWithAuthorities(fileWith(text)),
              "The certificate file " + path.string() + " holds no certificate in PEM form.")
        << text;
  }
}

}  // namespace
}  // namespace quillmar
