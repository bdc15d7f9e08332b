#pragma once

#include "agent/AgentConfig.h"

#include <QByteArray>
#include <QString>

struct mosquitto;

// A libmosquitto client set up as the configuration says: the user with the password from its file,
// TLS with the CA file for mqtts. The agent's publisher and the command line's agent-pause both
// connect so. Nothing when it cannot be set up (Error says why); the caller destroys it.
mosquitto* NewMqttClient(const TAgentMqttConfig& Mqtt, const QByteArray& ClientId, void* Self,
                         QString& Error);
