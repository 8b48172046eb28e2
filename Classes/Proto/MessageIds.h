#pragma once
// The two id enums of the protocol under the names the game uses, and their
// validity. The enum values themselves (ReqHeroLevelUp, OnReqHeroLevelUp, ...)
// are the generated ones in namespace VevovOveDede::HttpMessage.

#include "common.pb.h"

using RequestId = VevovOveDede::HttpMessage::RequestId;
using ResponseId = VevovOveDede::HttpMessage::ResponseId;

// 0 to 73.
constexpr bool isValidRequestId(int id) { return id >= 0 && id <= 73; }

// 0 to 73, and the server pushes 101 to 103.
constexpr bool isValidResponseId(int id) { return (id >= 0 && id <= 73) || (id >= 101 && id <= 103); }

// Responses above 100 answer no request of their own: the server appends them
// to the reply of whatever request was sent.
constexpr bool isServerPush(int responseId) { return responseId >= 101 && responseId <= 103; }
