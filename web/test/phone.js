'use strict';
module.exports = { phone: async () => {} };
