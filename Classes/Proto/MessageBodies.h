#pragma once
// Which message is the body of each request id and each response id, and the
// packing of bodies into an envelope's Any.
//
// Request n is answered by response n. Request bodies are named
// Req<operation>Data and reply bodies OnReq<operation>Data, with a few
// exceptions the table keeps (43 "Equiop", 55 to 58). Ids without a body, and
// ids outside RequestId or ResponseId, have no prototype.

#include <memory>

namespace google::protobuf {
class Any;
class Message;
} // namespace google::protobuf

class MessageBodies {
public:
    // The default instance of the body class of an id, or null. Request 51 has
    // its body although the client never sends it.
    static const google::protobuf::Message* requestPrototype(int requestId);
    static const google::protobuf::Message* responsePrototype(int responseId);

    // A new, empty body of the id's class, or null.
    static std::unique_ptr<google::protobuf::Message> createRequestBody(int requestId);
    static std::unique_ptr<google::protobuf::Message> createResponseBody(int responseId);

    // The transport's unpacking of a received body. Null for an id without a
    // body (a non-empty data is then ignored) and for an id outside ResponseId
    // (logged). Otherwise a body of the id's class: unpacked from data when data
    // is not empty; left at its defaults when data is empty, holds another type
    // or does not parse (the response is still delivered).
    static std::unique_ptr<google::protobuf::Message> unpackResponseBody(int responseId,
                                                                         const google::protobuf::Any& data);

    // The receiving side of a request body, strict: null unless the id has a
    // body and data is empty (all defaults) or holds exactly that type and parses.
    static std::unique_ptr<google::protobuf::Message> unpackRequestBody(int requestId,
                                                                        const google::protobuf::Any& data);

    // Packs body into out with the library's standard type URL. False (and out
    // cleared) when body is not the class the id pairs with.
    static bool packRequestBody(int requestId, const google::protobuf::Message& body, google::protobuf::Any* out);
    static bool packResponseBody(int responseId, const google::protobuf::Message& body, google::protobuf::Any* out);
};
