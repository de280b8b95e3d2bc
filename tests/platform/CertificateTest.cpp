// The client verifies certificates: an https server on loopback with a self-signed certificate (made
// here, for 127.0.0.1) is a transport failure, though the same server answers a client that skips
// the check.

#include "platform/CurlHttpClient.h"

#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

// A P-256 key and a certificate for CN=127.0.0.1 signed with it, valid for a day.
struct SelfSigned {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key { EVP_EC_gen("P-256") };
    std::unique_ptr<X509, CertificateDeleter> certificate { X509_new() };

    SelfSigned()
    {
        X509* cert = certificate.get();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key.get());
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key.get(), EVP_sha256());
    }
};

TEST(Certificates, ASelfSignedServerIsATransportFailure)
{
    SelfSigned identity;
    ASSERT_TRUE(identity.key && identity.certificate);
    httplib::SSLServer server(identity.certificate.get(), identity.key.get());
    ASSERT_TRUE(server.is_valid());
    server.Get("/getDatetime.php", [](httplib::Request const&, httplib::Response& answer) {
        answer.set_content("2023-12-12 12:12:12", "text/plain");
    });
    int const port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); }); // the socket listens already: no race

    // The server is up and speaks TLS: a client that skips verification gets its answer.
    httplib::SSLClient trusting("127.0.0.1", port);
    trusting.enable_server_certificate_verification(false);
    trusting.set_connection_timeout(5);
    auto const check = trusting.Get("/getDatetime.php");
    EXPECT_TRUE(check && check->status == 200);

    platform::CurlHttpClient client(platform::CurlHttpClient::Options { 2000ms, 5000ms, 1024 });
    client.start(platform::HttpRequest { platform::HttpRequest::Method::Get,
        "https://127.0.0.1:" + std::to_string(port) + "/getDatetime.php", {} });
    std::vector<platform::FinishedRequest> finished;
    auto const giveUp = std::chrono::steady_clock::now() + 10s;
    while (finished.empty() && std::chrono::steady_clock::now() < giveUp) {
        finished = client.poll();
        if (finished.empty())
            client.waitForActivity(20);
    }
    server.stop();
    serving.join();

    ASSERT_EQ(finished.size(), 1u) << "the request did not finish";
    auto const& response = finished[0].response;
    EXPECT_TRUE(response.isTransportFailure()) << "a self-signed certificate was accepted: " << response.body;
    EXPECT_NE(response.transportError.find("certificate"), std::string::npos) << response.transportError;
}

} // namespace
