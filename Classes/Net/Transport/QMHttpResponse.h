#pragma once
// What a server observer receives for one response of a reply.
//
// Valid only during the notification: the transport destroys the record and
// its body right after the observers of its id have run. Observers check
// rstCode before they read data; the records of a transport failure (rstCode
// -1) and of a request given up (-2) and responses without a body class carry
// none. Whatever must outlive
// the notification is copied.

#include "Classes/Net/Transport/QMHttpRequest.h"

#include <google/protobuf/message.h>

#include <memory>
#include <string>

class QMHttpResponse {
public:
    // The code the transport delivers when the request never got a reply.
    static constexpr int kTransportFailure = -1;
    // The code the transport delivers when it gives a request up without an
    // answer: the player cancelled its retry dialog, or that dialog could not
    // be shown. Nothing more comes for the request.
    static constexpr int kGivenUp = -2;

    int responseId = 0;
    int rstCode = 0;
    std::string rstMessage;
    // The server's clock in seconds (the client's server time for a failure).
    int timeStamp = 0;
    // The body of the class the response id pairs with, or null.
    std::unique_ptr<google::protobuf::Message> data;
    // The request whose reply carried the response (also for server pushes).
    // Lives at least until the whole reply has been dispatched and handled.
    QMHttpRequest* request = nullptr;

    // The body as T, or null when there is none or it is of another class.
    template <class T>
    const T* body() const {
        return dynamic_cast<const T*>(data.get());
    }
    // The body of the answered request as T, or null.
    template <class T>
    const T* requestBody() const {
        return request ? request->body<T>() : nullptr;
    }
};
