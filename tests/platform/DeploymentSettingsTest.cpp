#include "platform/DeploymentSettings.h"

#include "tests/support/TempHome.h"

using platform::DeploymentSettings;
using Key = platform::DeploymentSettings::Key;

class DeploymentSettingsTest : public TempHomeTest {};

TEST_F(DeploymentSettingsTest, BuiltInValuesThenFileThenEnvironment)
{
    EXPECT_EQ(DeploymentSettings::value(Key::ServerBaseUrl), QStringLiteral("http://127.0.0.1:8765/api/v2/"));
    EXPECT_EQ(DeploymentSettings::value(Key::ServerCredentials), QStringLiteral("zqlmrnt:#Tk7Wd2Qm9Lx4Rvp"));
    EXPECT_EQ(DeploymentSettings::value(Key::StorageBackend), QStringLiteral("local"));

    writeConfig(QStringLiteral("[server]\nbaseUrl=https://convert.example/api/v2/\n"));
    EXPECT_EQ(DeploymentSettings::value(Key::ServerBaseUrl), QStringLiteral("https://convert.example/api/v2/"));
    EXPECT_EQ(DeploymentSettings::value(Key::StorageBackend), QStringLiteral("local"));

    qputenv("VELLUMIN_SERVER_URL", "http://10.0.0.1/api/v2/");
    EXPECT_EQ(DeploymentSettings::value(Key::ServerBaseUrl), QStringLiteral("http://10.0.0.1/api/v2/"));
    qunsetenv("VELLUMIN_SERVER_URL");
}
