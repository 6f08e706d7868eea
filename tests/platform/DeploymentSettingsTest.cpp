/*
 * One setting is looked up again and again while stronger sources are added, to show that the
 * environment outranks the config file and the config file outranks the built-in value. No value
 * is kept between the lookups, so each change must show at the next call.
 */
#include "platform/DeploymentSettings.h"

#include "tests/support/TempHome.h"

#include <QStandardPaths>

using platform::DeploymentSettings;
using Key = platform::DeploymentSettings::Key;

class DeploymentSettingsTest : public TempHomeTest {};

TEST_F(DeploymentSettingsTest, BuiltInValuesThenFileThenEnvironment)
{
    EXPECT_EQ(DeploymentSettings::value(Key::ServerBaseUrl), QStringLiteral("https://127.0.0.1:8765/api/v2/"));
    EXPECT_EQ(DeploymentSettings::value(Key::ServerCredentials), QStringLiteral("zqlmrnt:#Tk7Wd2Qm9Lx4Rvp"));
    EXPECT_EQ(DeploymentSettings::value(Key::StorageBackend), QStringLiteral("local"));
    // The default trusts the certificate that a local vellumin-server makes for itself.
    EXPECT_EQ(DeploymentSettings::value(Key::ServerCaCertificates),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/vellumin-server/tls/cert.pem"));

    writeConfig(QStringLiteral("[server]\nbaseUrl=https://convert.example/api/v2/\n"));
    EXPECT_EQ(DeploymentSettings::value(Key::ServerBaseUrl), QStringLiteral("https://convert.example/api/v2/"));
    // A config file that sets one key leaves the others at their built-in values.
    EXPECT_EQ(DeploymentSettings::value(Key::StorageBackend), QStringLiteral("local"));

    // The config file still names another address, so only precedence can make this one win.
    qputenv("VELLUMIN_SERVER_URL", "http://10.0.0.1/api/v2/");
    EXPECT_EQ(DeploymentSettings::value(Key::ServerBaseUrl), QStringLiteral("http://10.0.0.1/api/v2/"));
    qunsetenv("VELLUMIN_SERVER_URL");
}
