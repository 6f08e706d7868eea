'use strict';
// s3rver on loopback with the key pair the test names, on a port the system chooses. Prints
// "listening PORT" once it accepts connections.
const S3rver = require('s3rver');
const { DUMMY_ACCOUNT } = require('s3rver/lib/models/account');

const [directory, accessKey, secretKey] = process.argv.slice(2);
DUMMY_ACCOUNT.revokeAccessKey('S3RVER');
DUMMY_ACCOUNT.createKeyPair(accessKey, secretKey);
new S3rver({ directory, address: '127.0.0.1', port: 0, silent: true, configureBuckets: [{ name: 'vellumin', configs: [] }] })
  .run()
  .then(({ port }) => console.log(`listening ${port}`))
  .catch(error => {
    console.error(error);
    process.exit(1);
  });
