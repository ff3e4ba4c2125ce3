// Prints the validation report of one binary glTF file as JSON: node validate_glb.js MODULES FILE
const path = require('path');
const fs = require('fs');
const validator = require(path.resolve(process.argv[2], 'gltf-validator'));
validator.validateBytes(new Uint8Array(fs.readFileSync(process.argv[3])), {maxIssues: 50})
    .then((report) => console.log(JSON.stringify(report.issues)))
    .catch((error) => {
        console.error(String(error));
        process.exit(1);
    });
